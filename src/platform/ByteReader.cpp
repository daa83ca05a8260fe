#include "platform/ByteReader.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Small reads are served from a buffer this large; larger ones go straight to the destination.
constexpr std::size_t kBufferSize = 256 * 1024;

class FileSource final : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
        if (offset > size_ || n > size_ - offset) return false;
        auto* out = static_cast<char*>(dst);
        while (n > 0) {
            ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            offset += static_cast<std::uint64_t>(got);
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_;
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, void* dst, std::size_t n) override {
        if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
        if (n > 0) std::memcpy(dst, bytes_.data() + offset, n);
        return true;
    }
    std::span<const std::uint8_t> Memory() const override { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::shared_ptr<ByteSource> OpenFileSource(const std::string& path, std::uint64_t maxBytes) {
    RegularFile file = RegularFile::Open(path, maxBytes);
    if (!file.ok()) return nullptr;
    const std::uint64_t size = file.Size();
    const int fd = file.Release();
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_shared<FileSource>(fd, size);
}

std::shared_ptr<ByteSource> MemorySource(std::span<const std::uint8_t> bytes) {
    return std::make_shared<MemoryBytes>(bytes);
}

ByteReader::ByteReader(std::shared_ptr<ByteSource> source)
    : ByteReader(source, 0, source ? source->size() : 0) {
    if (!source_) ok_ = false;
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes) : ByteReader(MemorySource(bytes)) {}

ByteReader::ByteReader(std::shared_ptr<ByteSource> source, std::uint64_t begin, std::uint64_t end)
    : source_(std::move(source)), begin_(begin), end_(end), pos_(begin) {
    if (source_) {
        auto memory = source_->Memory();
        if (!memory.empty()) {
            view_ = memory.data();
            viewLen_ = memory.size();
        }
    }
}

bool ByteReader::Fill(std::size_t n) {
    if (!Has(n)) return false;
    if (pos_ >= viewAt_ && pos_ - viewAt_ <= viewLen_ && n <= viewLen_ - (pos_ - viewAt_)) return true;
    if (!source_->Memory().empty()) return false;
    if (buffer_.empty()) buffer_.resize(kBufferSize);
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, end_ - pos_));
    if (want < n || !source_->ReadAt(pos_, buffer_.data(), want)) {
        viewLen_ = 0;
        return false;
    }
    view_ = buffer_.data();
    viewAt_ = pos_;
    viewLen_ = want;
    return true;
}

std::uint8_t ByteReader::SlowU8() {
    std::uint8_t b = 0;
    Read(&b, 1);
    return b;
}

bool ByteReader::Read(void* dst, std::size_t n) {
    if (n == 0) return ok_;
    if (Has(n)) {
        if (n >= kBufferSize / 2 && source_->Memory().empty()) {
            if (source_->ReadAt(pos_, dst, n)) {
                pos_ += n;
                return true;
            }
        } else if (Fill(n)) {
            std::memcpy(dst, view_ + (pos_ - viewAt_), n);
            pos_ += n;
            return true;
        }
    }
    ok_ = false;
    std::memset(dst, 0, n);
    return false;
}

std::vector<std::uint8_t> ByteReader::Bytes(std::size_t n) {
    // Checked before allocating: n may come from the data.
    if (!Has(n)) {
        ok_ = false;
        return {};
    }
    std::vector<std::uint8_t> bytes(n);
    if (!Read(bytes.data(), n)) return {};
    return bytes;
}

std::size_t ByteReader::ReadSome(void* dst, std::size_t n) {
    if (!ok_) return 0;
    std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, remaining()));
    return Read(dst, take) ? take : 0;
}

std::span<const std::uint8_t> ByteReader::Memory() const {
    const auto memory = source_ ? source_->Memory() : std::span<const std::uint8_t>{};
    if (memory.empty() || end_ > memory.size() || begin_ > end_) return {};
    return memory.subspan(static_cast<std::size_t>(begin_), static_cast<std::size_t>(end_ - begin_));
}

std::span<const std::uint8_t> ByteReader::Peek(std::size_t n) {
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, remaining()));
    if (n == 0 || !Fill(1)) return {};
    const auto at = static_cast<std::size_t>(pos_ - viewAt_);
    return {view_ + at, std::min(n, viewLen_ - at)};
}

std::uint16_t ByteReader::u16le() {
    std::uint8_t b[2];
    Read(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ByteReader::u32le() {
    std::uint8_t b[4];
    Read(b, 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint16_t ByteReader::u16be() {
    std::uint8_t b[2];
    Read(b, 2);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

std::uint32_t ByteReader::u32be() {
    std::uint8_t b[4];
    Read(b, 4);
    return (static_cast<std::uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
}

bool ByteReader::Skip(std::uint64_t n) {
    if (!Has(n)) {
        ok_ = false;
        return false;
    }
    pos_ += n;
    return true;
}

bool ByteReader::Seek(std::uint64_t offset) {
    if (!ok_ || offset > end_ - begin_) {
        ok_ = false;
        return false;
    }
    pos_ = begin_ + offset;
    return true;
}

ByteReader ByteReader::Sub(std::uint64_t offset, std::uint64_t length) const {
    std::uint64_t size = end_ - begin_;
    bool inside = ok_ && offset <= size && length <= size - offset;
    ByteReader sub(source_, inside ? begin_ + offset : begin_, inside ? begin_ + offset + length : begin_);
    if (!inside) sub.ok_ = false;
    return sub;
}

ByteReader ByteReader::From(std::uint64_t offset) const {
    return Sub(offset, offset <= size() ? size() - offset : 0);
}

ByteReader ByteReader::Take(std::uint64_t n) {
    ByteReader part = Sub(tell(), n);
    Skip(n);
    return part;
}

std::vector<std::uint8_t> ByteReader::BytesUntilZero() {
    std::vector<std::uint8_t> text;
    for (auto chunk = Peek(std::numeric_limits<std::size_t>::max()); !chunk.empty();
         chunk = Peek(std::numeric_limits<std::size_t>::max())) {
        const auto zero = std::find(chunk.begin(), chunk.end(), std::uint8_t{0});
        text.insert(text.end(), chunk.begin(), zero);
        Skip(static_cast<std::uint64_t>(zero - chunk.begin()));
        if (zero != chunk.end()) {
            Skip(1);
            return text;
        }
    }
    ok_ = false;
    return {};
}

std::u16string ByteReader::UnitsUntilZero() {
    std::u16string text;
    while (true) {
        const char16_t unit = u16le();
        if (!ok_) return {};
        if (unit == 0) return text;
        text.push_back(unit);
    }
}

}  // namespace platform
