// Embedded files by key, byte streams over them and over files, 32-bit
// little-endian integers, the program's folder and saving by rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/impl.hpp"

namespace zp {

namespace {

// Keys match whatever the case and whichever slash the caller writes.
std::string normal_key(std::string_view key) {
    std::string k(key);
    for (char& c : k) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return k;
}

// Reads from memory that someone else owns: only the view is held, so the bytes must outlive the
// stream. It can't be written to.
class SpanStream : public Stream {
public:
    explicit SpanStream(std::span<const uint8_t> d) : d_(d) {}
    size_t read(uint8_t* dst, size_t n) override {
        // Cut to what is left, so the end is reported as 0 bytes read. pos_ never passes
        // d_.size(), so the subtraction can't wrap: with 10 bytes and pos_ at 8, a request for 4
        // gives 2.
        n = std::min(n, d_.size() - pos_);
        std::memcpy(dst, d_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    bool write(const uint8_t*, size_t) override { return false; }

private:
    std::span<const uint8_t> d_;
    size_t pos_ = 0;
};

// Takes over an open file and closes it when destroyed. f must not be null, which open_read checks
// before making one.
class FileStream : public Stream {
public:
    explicit FileStream(std::FILE* f) : f_(f) {}
    ~FileStream() override { std::fclose(f_); }
    size_t read(uint8_t* dst, size_t n) override { return std::fread(dst, 1, n, f_); }
    bool write(const uint8_t*, size_t) override { return false; }

private:
    std::FILE* f_;
};

}  // namespace

size_t BufferStream::read(uint8_t* dst, size_t n) {
    // The inner min keeps the subtraction from wrapping to a huge count when pos lies beyond the
    // end; n is then 0.
    n = std::min(n, bytes.size() - std::min(pos, bytes.size()));
    std::memcpy(dst, bytes.data() + pos, n);
    pos += n;
    return n;
}

// Appends at the end wherever pos stands, so writing never disturbs the reading position and what
// was written can be read back from there.
bool BufferStream::write(const uint8_t* src, size_t n) {
    bytes.insert(bytes.end(), src, src + n);
    return true;
}

// Bytes the stream can't supply count as zero: one that ends after 01 02 gives 0x0201, or 513, and
// one already at its end gives 0. The caller can't tell that from a stored value.
int32_t read_i32(Stream& s) {
    uint8_t b[4] = {0, 0, 0, 0};
    size_t got = 0;
    // A stream may give fewer bytes than asked for before its end, so only a read of 0 stops the
    // loop.
    while (got < 4) {
        const size_t n = s.read(b + got, 4 - got);
        if (n == 0) break;
        got += n;
    }
    const uint32_t v = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    return static_cast<int32_t>(v);
}

bool write_i32(Stream& s, int32_t v) {
    // Shifted as unsigned so that negative values split into bytes the same way: -2 is written as
    // FE FF FF FF.
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                          static_cast<uint8_t>(u >> 24)};
    return s.write(b, 4);
}

// Registering a key again replaces its data, and so does a key that differs only in case or in its
// slashes.
void Platform::register_embedded(std::string key, std::span<const uint8_t> data) {
    im_->embedded[normal_key(key)] = data;
}

// An unknown key and an empty file both give an empty span; open_embedded tells them apart, with
// null for the unknown key only.
std::span<const uint8_t> Platform::embedded(std::string_view key) const {
    const auto it = im_->embedded.find(normal_key(key));
    return it == im_->embedded.end() ? std::span<const uint8_t>{} : it->second;
}

std::unique_ptr<Stream> Platform::open_embedded(std::string_view key) const {
    const auto it = im_->embedded.find(normal_key(key));
    if (it == im_->embedded.end()) return nullptr;
    return std::make_unique<SpanStream>(it->second);
}

// Backslashes become slashes first, so a path that began with either counts as absolute and is
// returned without the program's folder in front.
std::string Platform::resolve(std::string_view game_path) const {
    std::string p(game_path);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (!p.empty() && p.front() == '/') return p;
    const std::string& dir = im_->program_dir.empty() ? std::string("./") : im_->program_dir;
    return dir + p;
}

bool Platform::is_regular_file(const std::string& path) const {
    struct stat st;
    return ::stat(resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::unique_ptr<Stream> Platform::open_read(const std::string& path) const {
    const std::string p = resolve(path);
    struct stat st;
    // Checked before opening because fopen can succeed on a folder, which would then fail only
    // when read.
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return nullptr;
    return std::make_unique<FileStream>(f);
}

// The new contents go into a temporary file beside the target, which is renamed over it only once
// complete. A failure at any step before that leaves the old file as it was, and each return of
// false sets `why`.
bool Platform::save_atomic(const std::string& path, std::span<const uint8_t> bytes, std::string& why) const {
    std::string target = resolve(path);
    struct stat old;
    // lstat, not stat, so that a link is seen as a link and not as the file it leads to.
    bool exists = ::lstat(target.c_str(), &old) == 0;
    // A link in the file's place is written through: the file it names is
    // replaced, the link stays a link.
    if (exists && S_ISLNK(old.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) {
            why = "cannot follow the link " + target + ": " + std::strerror(errno);
            return false;
        }
        target = real;
        std::free(real);
        // `old` still describes the link; the type check and the owner and mode given to the new
        // file below need those of the file it names.
        exists = ::stat(target.c_str(), &old) == 0;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        why = target + " is not a file";
        return false;
    }
    // The rename below needs only the folder's permission: a file that may
    // not be written must not be replaced either.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        why = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    // The temporary file must be in the target's own folder, since rename can't cross file
    // systems. For /games/saves/a.dat, dir is /games/saves/ and the temporary name is .a.dat. plus
    // six characters that mkstemp fills in, in place.
    const size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmp = dir + (dir.back() == '/' ? "" : "/") + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        why = "cannot create a file in " + dir + ": " + std::strerror(errno);
        return false;
    }
    // The message is made first because close and unlink may change errno. Only for use while fd
    // is still open.
    auto fail = [&](const char* what) {
        why = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    size_t done = 0;
    // write may take only part of what is left, so it goes on from `done`; a call interrupted by a
    // signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += static_cast<size_t>(n);
    }
    // Owner before mode: changing the owner can clear the set-user and set-group bits, which
    // fchmod then puts back.
    if (exists) {
        // The old file's owner where we may give it (else the file becomes
        // ours, as a new one would) and its mode, not mkstemp's private one.
        const int owner_kept = ::fchown(fd, old.st_uid, old.st_gid);
        static_cast<void>(owner_kept);
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // The default permissions of a new file, not mkstemp's private ones.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The data must reach the disk before the rename does, or a crash could leave the target's
    // name on an empty or partial file.
    if (::fsync(fd) != 0) return fail("cannot flush");
    // Not through fail(), which would close fd a second time.
    if (::close(fd) != 0) {
        why = std::string("cannot close ") + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The switch is a single step: whoever opens the target finds either the whole old file or the
    // whole new one.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        why = "cannot replace " + target + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace zp
