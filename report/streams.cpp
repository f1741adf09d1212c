/*
 * Provides byte sinks and sources for the report code. There is an in-memory stream, a buffered
 * stdio file stream, and an atomic file stream. The atomic stream writes to a hidden temporary
 * file beside its target and moves it into place only on Commit or CommitAs, removing it
 * otherwise. Helpers follow symbolic links, derive folders and absolute names, add extensions,
 * create unique files, and read whole files by pread or memory mapping. ByteWriter and ByteReader
 * define the length-prefixed string form that project saving and loading use. File failures are
 * raised as FileError with the system's text for errno.
 */
#include "report/streams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "text/catalogue.h"

namespace quorvel::report {
namespace {

// Must run straight after the failing call, before anything else can change errno.
std::string SystemReason() { return std::strerror(errno); }

}  // namespace

void MemoryStream::Write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void MemoryStream::WriteAt(uint64_t position, const void* data, size_t size) {
  // Only bytes already written can be overwritten; a range past the end throws instead of growing
  // the buffer.
  if (position + size > bytes_.size()) throw std::out_of_range("write past the end of a stream");
  std::memcpy(bytes_.data() + position, data, size);
}

FileStream::FileStream(const std::string& path) : path_(path) {
  // The "wb+" mode creates the file or truncates an existing one.
  file_ = std::fopen(path.c_str(), "wb+");
  if (!file_)
    throw FileError(
        text::Fill(text::Tr("Cannot create file \"{1}\". {2}"), {path, SystemReason()}));
  UseLargeBuffer();
}

FileStream::FileStream(std::FILE* file, std::string path) : path_(std::move(path)), file_(file) {
  UseLargeBuffer();
}

void FileStream::UseLargeBuffer() {
  // setvbuf must come before any I/O on the stream. The buffer lives as long as this object, and
  // the destructor closes file_ before the buffer is freed.
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

FileStream::~FileStream() {
  if (file_) std::fclose(file_);
}

void FileStream::Write(const void* data, size_t size) {
  if (size == 0) return;
  if (std::fwrite(data, 1, size, file_) != size) {
    throw FileError(
        text::Fill(text::Tr("Cannot write file \"{1}\". {2}"), {path_, SystemReason()}));
  }
  // position_ counts only bytes appended through Write, so WriteAt can seek back to the append
  // point.
  position_ += size;
}

void FileStream::WriteAt(uint64_t position, const void* data, size_t size) {
  // Seeks to position, writes, then returns to position_ so that later Write calls append where
  // they left off. A failure at any step throws.
  bool ok = std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0 &&
            std::fwrite(data, 1, size, file_) == size &&
            std::fseek(file_, static_cast<long>(position_), SEEK_SET) == 0;
  if (!ok)
    throw FileError(
        text::Fill(text::Tr("Cannot write file \"{1}\". {2}"), {path_, SystemReason()}));
}

void FileStream::Close() {
  if (!file_) return;
  int rc = std::fclose(file_);
  // file_ is cleared before the result is checked, so the destructor never closes it again.
  file_ = nullptr;
  if (rc != 0)
    throw FileError(
        text::Fill(text::Tr("Cannot write file \"{1}\". {2}"), {path_, SystemReason()}));
}

void FileStream::SyncAndClose() {
  if (!file_) return;
  // fflush only hands stdio's buffer to the kernel, and fsync then forces it to disk. The first
  // failure's text is kept, because fclose can change errno.
  bool ok = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  std::string reason = ok ? std::string() : SystemReason();
  int rc = std::fclose(file_);
  file_ = nullptr;
  if (ok && rc != 0) reason = SystemReason();
  if (!reason.empty())
    throw FileError(text::Fill(text::Tr("Cannot write file \"{1}\". {2}"), {path_, reason}));
}

std::optional<std::string> LinkHop(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  // The st_size of a link is its target's length, and 255 is used when that is 0. The extra byte
  // lets a result that fills the buffer be recognised as cut short.
  std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
  const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return std::nullopt;
  std::string to(buf.data(), static_cast<size_t>(n));
  if (to[0] != '/') {
    // Relative to the folder holding the link.
    const size_t slash = path.find_last_of('/');
    // For example, link "/data/out/book.pdf" pointing at "../b.pdf" gives "/data/out/../b.pdf",
    // left unnormalised.
    if (slash != std::string::npos) to = path.substr(0, slash + 1) + to;
  }
  return to;
}

std::string LinkTarget(const std::string& path) {
  std::string at = path;
  // At most 40 hops are followed; a longer chain or a loop returns the path reached after the last
  // hop.
  for (int hops = 0; hops < 40; ++hops) {
    std::optional<std::string> next = LinkHop(at);
    if (!next) return at;
    at = std::move(*next);
  }
  return at;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "book.pdf" gives ".", "/book.pdf" gives "/", and "/a/b.pdf" gives "/a".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AbsoluteName(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  // Only the folder must exist for canonical. Otherwise it is made absolute and normalised without
  // touching the file system. The file name is appended unresolved.
  fs::path resolved = fs::canonical(folder, ec);
  if (ec) resolved = fs::absolute(folder, ec).lexically_normal();
  return (resolved / p.filename()).string();
}

// With replace, the link chain is followed, so the file replaced is the final target while the
// links themselves remain links.
AtomicFileStream::AtomicFileStream(std::string target, bool replace)
    : target_(replace ? LinkTarget(target) : std::move(target)), replace_(replace) {
  // A hidden name, so that a file manager showing the folder does not offer a half-made book.
  temporary_ = std::make_unique<TemporaryFile>(target_, true);
  // The finished file gets the mode an ordinary new file would have, or the mode of the file
  // it replaces.
  struct stat old {};
  mode_t mode;
  if (stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // The old file's permission bits are carried over, together with its setuid, setgid and sticky
    // bits.
    mode = old.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is set to 0 and restored at once.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  const int fd = temporary_->Descriptor();
  // fdopen runs only if fchmod succeeded, and either failure leaves file null and throws below.
  std::FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb+") : nullptr;
  if (!file) {
    std::string reason = SystemReason();
    temporary_.reset();
    throw FileError(text::Fill(text::Tr("Cannot create file \"{1}\". {2}"), {target_, reason}));
  }
  // The FILE now owns the descriptor, so the temporary must not close it as well.
  temporary_->ReleaseDescriptor();
  file_ = std::make_unique<FileStream>(file, target_);
}

AtomicFileStream::~AtomicFileStream() { Discard(); }

// Commit honours replace_, while CommitAs never replaces, so an existing file of the other name
// makes it fail with EEXIST.
void AtomicFileStream::Commit() { MoveTo(target_, replace_); }

void AtomicFileStream::CommitAs(const std::string& other) { MoveTo(other, false); }

void AtomicFileStream::Finish() {
  // A stream already finished, committed or discarded cannot be finished again.
  if (done_) throw FileError(text::Fill(text::Tr("File \"{1}\" was already finished."), {target_}));
  try {
    // A sync or close failure discards the temporary before rethrowing, so no partial file is
    // left.
    file_->SyncAndClose();
  } catch (...) {
    Discard();
    throw;
  }
}

// For callers that placed the file by other means: the temporary is no longer removed, and the
// stream counts as done.
void AtomicFileStream::Committed() {
  temporary_->Forget();
  done_ = true;
}

void AtomicFileStream::MoveTo(const std::string& name, bool replace) {
  Finish();
  if (!temporary_->MoveTo(name, replace)) {
    // errno is saved before Discard, whose calls may change it.
    int error = errno;
    Discard();
    if (error == EEXIST) {
      throw FileError(text::Fill(text::Tr("Cannot write file \"{1}\": a file of that name appeared "
                                          "while this one was made; it is left as it is and "
                                          "nothing was written"),
                                 {name}));
    }
    throw FileError(
        text::Fill(text::Tr("Cannot write file \"{1}\". {2}"), {name, std::strerror(error)}));
  }
  done_ = true;
}

void AtomicFileStream::Discard() {
  // done_ is set first, so the destructor does nothing after Commit or an earlier Discard.
  if (done_) return;
  done_ = true;
  try {
    file_->Close();
  } catch (const FileError&) {
    // The file is thrown away, so what it could not write does not matter.
  }
  temporary_->Remove();
}

std::string WithExtension(std::string name, std::string_view extension) {
  // The comparison ignores case, so "Book.PDF" with ".pdf" is returned unchanged.
  bool has = name.size() >= extension.size();
  for (size_t i = 0; has && i < extension.size(); ++i) {
    char a = name[name.size() - extension.size() + i];
    has = std::tolower(static_cast<unsigned char>(a)) ==
          std::tolower(static_cast<unsigned char>(extension[i]));
  }
  if (has) return name;
  // "book." becomes "book.pdf", not "book..pdf".
  if (!name.empty() && name.back() == '.' && !extension.empty() && extension[0] == '.') {
    extension.remove_prefix(1);
  }
  name += extension;
  return name;
}

int CreateUniqueFile(const std::string& prefix, std::string& path) {
  // mkstemp replaces the six X's in a writable, null-terminated buffer. path is set only when a
  // descriptor comes back, and -1 is returned otherwise.
  std::string pattern = prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd >= 0) path = name.data();
  return fd;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FileStream out(path);
  out.Write(bytes.data(), bytes.size());
  out.Close();
}

std::vector<uint8_t> ReadWholeFile(int fd, const std::string& name) {
  struct stat st {};
  // One byte more than the file holds, so that the read that finds the end needs no room made.
  std::vector<uint8_t> bytes(fstat(fd, &st) == 0 && st.st_size > 0 ? st.st_size + 1 : 4096);
  // For a 1000-byte file the buffer is 1001 bytes: the first pread returns 1000, and the second
  // returns 0 into the spare byte and ends the loop. A descriptor reporting no size starts with
  // 4096 bytes, doubled whenever the buffer fills.
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(2 * got);
    // pread reads at offset got and leaves the descriptor's own offset unchanged.
    ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw FileError(
          text::Fill(text::Tr("Cannot read file \"{1}\". {2}"), {name, SystemReason()}));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw FileError(text::Fill(text::Tr("Cannot open file \"{1}\". {2}"), {path, SystemReason()}));
  // fd is closed on both the return and the throwing path.
  try {
    std::vector<uint8_t> bytes = ReadWholeFile(fd, path);
    close(fd);
    return bytes;
  } catch (...) {
    close(fd);
    throw;
  }
}

MappedFile::MappedFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw FileError(text::Fill(text::Tr("Cannot open file \"{1}\". {2}"), {path, SystemReason()}));
  try {
    Map(fd, path);
  } catch (...) {
    close(fd);
    throw;
  }
  // The mapping stays valid after the descriptor is closed.
  close(fd);
}

// This overload does not take the descriptor; the caller still closes fd.
MappedFile::MappedFile(int fd, const std::string& name) { Map(fd, name); }

void MappedFile::Map(int fd, const std::string& name) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    throw FileError(text::Fill(text::Tr("Cannot read file \"{1}\". {2}"), {name, SystemReason()}));
  }
  size_ = static_cast<size_t>(st.st_size);
  // mmap rejects a zero length, so an empty file is not mapped and only size_ is set.
  if (size_ > 0) {
    // MAP_POPULATE reads the pages in up front.
    void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED) {
      throw FileError(
          text::Fill(text::Tr("Cannot read file \"{1}\". {2}"), {name, SystemReason()}));
    }
    data_ = static_cast<const uint8_t*>(p);
  }
}

MappedFile::~MappedFile() {
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
}

void ByteWriter::Raw(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), p, p + size);
}

// In the long form, lengths below 192 take one byte. Lengths from 192 to 16383 take two, the first
// holding 0xC0 plus the high six bits, so 300 (0x012C) is written C1 2C. The short form is a
// single byte, up to 255.
void ByteWriter::String(std::string_view s, bool long_lengths) {
  size_t n = s.size();
  if (long_lengths) {
    if (n > 16383) throw std::length_error("a recorded string holds at most 16383 bytes");
    if (n < 192) {
      U8(static_cast<uint8_t>(n));
    } else {
      U8(static_cast<uint8_t>(0xC0 | (n >> 8)));
      U8(static_cast<uint8_t>(n & 0xFF));
    }
  } else {
    if (n > 255) throw std::length_error("a short-form string holds at most 255 bytes");
    U8(static_cast<uint8_t>(n));
  }
  Raw(s.data(), n);
}

void ByteReader::ThrowPastEnd(size_t wanted) const {
  throw StreamReadError(
      "Read beyond the end of the stream (" + text::Number(wanted) + " bytes wanted)", pos_);
}

std::string ByteReader::String(bool long_lengths) { return std::string(StringView(long_lengths)); }

std::string_view ByteReader::StringView(bool long_lengths) {
  size_t n = U8();
  // In the long form, a first byte of 192 or more carries the high six bits, so C1 2C reads as (1
  // << 8) | 0x2C = 300.
  if (long_lengths && n >= 192) n = ((n & 0x3F) << 8) | U8();
  // The view points into the reader's bytes and is valid only while they are.
  const uint8_t* p = Take(n);
  return std::string_view(reinterpret_cast<const char*>(p), n);
}

void ByteReader::Seek(size_t position) {
  // Seeking exactly to size_ is allowed and leaves nothing to read.
  if (position > size_) throw StreamReadError("Seek beyond the end of the stream", position);
  pos_ = position;
}

}  // namespace quorvel::report
