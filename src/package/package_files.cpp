/*
 * Finds the package inside a file and unpacks its records, while a background thread does the disk
 * writes. ReadPackage passes a FileExtractTarget to the record reader; each file it creates
 * gathers its bytes in memory and queues them with FileWriters when it is destroyed. Used buffers
 * return to a spare list, from which the next file takes one. Write errors therefore show up late:
 * Finish has to run before TakeFailed is complete and before the files are used.
 */
#include "package/package_files.h"

#include <cstdio>
#include <utility>

#include "package/core/package_format.h"
#include "system/process_state.h"
#include "system/program_name.h"

namespace package {

namespace {

// One value for the whole process, not one per path: once set, ReadPackage skips the search until
// ForgetPayloadOffset is called.
std::optional<std::uint64_t> g_payloadOffset;

// Collects what is written and hands file and bytes to the writers when it is closed. A whole
// buffer handed in is kept as it is, and the spare one goes back in its place.
class DeferredOutput : public OutputFile {
 public:
  // The spare buffer may still hold an older file's bytes; `used_` starts at 0 and alone tells how
  // much is valid.
  DeferredOutput(fw::File file, std::string path, FileWriters& writers)
      : file_(std::move(file)), path_(std::move(path)), bytes_(writers.SpareBuffer()), writers_(writers) {}
  // Trims leftovers of the buffer's former use, then queues the file. Nothing reaches the disk
  // before this, so the writers must outlive the output.
  ~DeferredOutput() override {
    bytes_.resize(used_);
    writers_.Add(std::move(file_), std::move(path_), std::move(bytes_));
  }
  // Stale bytes are dropped before appending: with 10 used bytes in a buffer of 100, writing 5
  // cuts it to 10 and ends at 15. It returns true because the real write comes later and reports
  // through TakeFailed.
  bool Write(const void* bytes, std::size_t count) override {
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    bytes_.resize(used_);
    bytes_.insert(bytes_.end(), at, at + count);
    used_ = bytes_.size();
    return true;
  }
  bool WriteBuffer(std::vector<std::uint8_t>& bytes, std::size_t count) override {
    // Swapping is possible only while the file is empty; otherwise the bytes gathered so far would
    // be lost.
    if (used_ > 0) return Write(bytes.data(), count);
    bytes_.swap(bytes);
    used_ = count;
    return true;
  }

 private:
  fw::File file_;
  std::string path_;
  std::vector<std::uint8_t> bytes_;  // the first `used_` bytes are the file's
  std::size_t used_ = 0;
  FileWriters& writers_;
};

// Paths compared as the file system does, without regard to case.
std::string Folded(std::string path) {
  if (!path.empty()) ::CharUpperBuffA(&path[0], static_cast<DWORD>(path.size()));
  return path;
}

}  // namespace

// Only folders are remembered. Files and missing paths are asked for again each time, since they
// may change during extraction.
bool FileExtractTarget::Exists(const std::string& path) {
  std::string folded = Folded(path);
  if (folders_.count(folded)) return true;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) folders_.insert(std::move(folded));
  return true;
}

void FileExtractTarget::CreateFolder(const std::string& path) {
  if (::CreateDirectoryA(path.c_str(), nullptr)) folders_.insert(Folded(path));
}

FileWriters::FileWriters() = default;

// The threads use the members through `this`, so they have to end before the members go.
FileWriters::~FileWriters() { Finish(); }

bool FileWriters::WriteAndClose(Job& job) {
  const bool written = std::fwrite(job.bytes.data(), 1, job.bytes.size(), job.file.Get()) == job.bytes.size();
  // Close stands first so that the file is closed even after a short write. Buffered bytes may
  // fail only at closing, so both results count.
  return job.file.Close() && written;
}

std::vector<std::string> FileWriters::TakeFailed() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> failed;
  failed.swap(failed_);
  return failed;
}

void FileWriters::Add(fw::File file, std::string path, std::vector<std::uint8_t> bytes) {
  if (!file) return;
  // The thread starts with the first file, and again with the first one after Finish.
  if (threads_.empty()) {
    for (int i = 0; i < kThreads; ++i) {
      auto thread = std::make_unique<fw::WorkerThread>();
      if (thread->Start([this](fw::WorkerThread&) { Run(); })) threads_.push_back(std::move(thread));
    }
    if (threads_.empty()) {  // no threads: written here
      Job job{std::move(file), std::move(path), std::move(bytes)};
      if (!WriteAndClose(job)) {
        std::lock_guard<std::mutex> guard(lock_);
        failed_.push_back(job.path);
      }
      return;
    }
  }
  {
    std::unique_lock<std::mutex> guard(lock_);
    // Holds the reader back once 8 jobs wait, which bounds the memory held by the queue.
    changed_.wait(guard, [this] { return jobs_.size() < kMaxWaiting; });
    jobs_.push_back(Job{std::move(file), std::move(path), std::move(bytes)});
  }
  // One condition variable serves both the writer waiting for jobs and the caller waiting for
  // room, so all waiters are woken to check their own condition.
  changed_.notify_all();
}

void FileWriters::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> guard(lock_);
      changed_.wait(guard, [this] { return !jobs_.empty() || closing_; });
      // Closing alone does not end the loop: the queue is emptied first, so every file added gets
      // written.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    changed_.notify_all();
    // Runs without the lock, so files can be added during the disk write.
    const bool ok = WriteAndClose(job);
    // The buffer keeps its size: the reader fills it again without zeroing it first.
    std::lock_guard<std::mutex> guard(lock_);
    if (!ok) failed_.push_back(job.path);
    spare_.push_back(std::move(job.bytes));
  }
}

std::vector<std::uint8_t> FileWriters::SpareBuffer() {
  std::vector<std::uint8_t> buffer;
  std::lock_guard<std::mutex> guard(lock_);
  if (!spare_.empty()) {
    buffer = std::move(spare_.back());
    spare_.pop_back();
  }
  return buffer;
}

void FileWriters::Finish() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    closing_ = true;
  }
  changed_.notify_all();
  for (const auto& thread : threads_) thread->AwaitAnsweringSent();
  threads_.clear();
  // Reset once the threads are gone; otherwise a thread started by a later Add would end as soon
  // as its queue ran empty.
  closing_ = false;
}

std::unique_ptr<OutputFile> FileExtractTarget::Create(const std::string& path) {
  // A name that comes again replaces the earlier file whole, as when every file was written
  // before the next was opened: what is waiting goes out first.
  const std::string folded = Folded(path);
  // "A.JPG" and "a.jpg" fold to the same key. Opening with "wb" empties the file, so the earlier
  // job must be finished first. After that no older name is pending, and the set starts over with
  // this one.
  if (!created_.insert(folded).second) {
    writers_.Finish();
    created_ = {folded};
  }
  fw::File f(path, "wb");
  if (!f) return nullptr;
  return std::make_unique<DeferredOutput>(std::move(f), path, writers_);
}

void FileExtractTarget::BeforeProgramImage(const std::string& path) {
  // Clears a read-only flag of an older copy.
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE);
  if (step_) step_->BeforeProgramImage(path);
}

void MakeFolders(const std::string& path, bool lastIsFile) {
  // No file is created through this target, so no writer thread starts.
  FileExtractTarget files;
  MakeFolders(path, lastIsFile, files);
}

std::optional<std::uint64_t> FindPayloadInFile(const std::string& path) {
  const fw::File f(path, "rb");
  if (!f) return std::nullopt;
  return FindPayload(f.Get());
}

std::optional<std::uint64_t> KnownPayloadOffset() { return g_payloadOffset; }
void ForgetPayloadOffset() { g_payloadOffset.reset(); }

PackageReadResult ReadPackage(const PackageSource& source, ReadMode mode, const std::string& wanted,
                              const std::string& targetFolder, std::vector<std::uint8_t>* memory,
                              ProgramImageStep* step) {
  PackageReadResult result;
  const std::string path = source.packagePath.size() > 9 ? source.packagePath : sys::ProgramPath();
  fw::File f(path, "rb");
  if (!f) return result;
  result.opened = true;
  if (!g_payloadOffset) {
    g_payloadOffset = FindPayload(f.Get());
    if (!g_payloadOffset) return result;
  }
  result.payload = true;
  ReadRequest request;
  request.mode = mode;
  request.wanted = wanted;
  request.targetFolder = targetFolder;
  request.programName = sys::ProgramName();
  FileExtractTarget target(step);
  ReadOutcome outcome = ReadRecords(f.Get(), *g_payloadOffset, request, target);
  f.Reset();
  // Waits for the writers; only then is the list of failed files complete.
  target.Finish();
  result.delivered = outcome.delivered;
  result.unwritten = std::move(outcome.unwritten);
  // The writers know files by path; the caller knows records by name.
  const std::string prefix = targetFolder.empty() ? std::string() : targetFolder + "\\";
  for (const std::string& path : target.TakeFailed())
    result.unwritten.push_back(path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path);
  // The caller's buffer is left untouched unless the wanted record was found.
  if (outcome.delivered && memory) memory->swap(outcome.data);
  return result;
}

}  // namespace package
