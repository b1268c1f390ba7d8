#include "imaging/core/jpeg_reader.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// libjpeg's header needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "framework/core/file_handle.h"
#include "imaging/core/fit_rect.h"
#include "imaging/core/jpeg_header.h"
#include "imaging/core/orientation.h"
#include "imaging/core/picture_header.h"
#include "system/core/file_offsets.h"

namespace imaging {

namespace {

// The header is looked for in the first bytes, more of them while it goes on (EXIF blocks
// and colour profiles come before it).
constexpr std::size_t kFirstHeadBytes = 64 * 1024;
constexpr std::size_t kMaxHeadBytes = 16u << 20;
// Even a progressive scan of one flat colour spends a bit per block: a file claiming far more
// pixels than its bytes can hold is broken, and refused before its buffer is taken.
constexpr std::size_t kMaxPixelsPerByte = 1024;
constexpr std::size_t kSizeSlack = 4096;
// libjpeg's own working memory (a progressive picture keeps all coefficients).
constexpr long kMaxDecoderMemory = 400L << 20;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Quiet, except that data ending early fails the picture (libjpeg would fill the rest grey).
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

// Plain data only: it lives outside the frame that libjpeg jumps back into.
struct Job {
  int boxWidth;
  int boxHeight;
  int orientation;
  JpegReader::Allocate allocate;
  void* context;
  std::uint8_t* pixels;  // from allocate
  std::uint8_t* row;     // a stored row when it cannot go straight into place; freed by the caller
  int width;             // upright, as decoded
  int height;
  int scale;
  bool noMemory;
};

// Adobe's CMYK JPEGs store the inks inverted: 255 is no ink.
void CmykRowToBgra(std::uint8_t* row, int width) {
  for (int x = 0; x < width; ++x) {
    std::uint8_t* p = row + x * 4;
    const unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    p[0] = static_cast<std::uint8_t>(y * k / 255);
    p[1] = static_cast<std::uint8_t>(m * k / 255);
    p[2] = static_cast<std::uint8_t>(c * k / 255);
    p[3] = 255;
  }
}

// Holds no object with a destructor, so that libjpeg's long jump back to here skips nothing.
bool DecodeImage(jpeg_decompress_struct* info, Job* job) {
  if (setjmp(reinterpret_cast<ErrorManager*>(info->err)->jump)) return false;
  info->mem->max_memory_to_use = kMaxDecoderMemory;
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  // Our own header reading already passed; libjpeg's view of the size must agree with it.
  if (!WithinPixelBudget(static_cast<int>(info->image_width), static_cast<int>(info->image_height))) return false;
  int uprightWidth = 0, uprightHeight = 0;
  UprightSize(job->orientation, static_cast<int>(info->image_width), static_cast<int>(info->image_height),
              &uprightWidth, &uprightHeight);
  job->scale = JpegScaleFor(uprightWidth, uprightHeight, job->boxWidth, job->boxHeight);
  info->scale_num = 1;
  info->scale_denom = static_cast<unsigned>(job->scale);
  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  info->dct_method = JDCT_ISLOW;
  if (!jpeg_start_decompress(info)) return false;
  if (info->output_components != 4) return false;
  const int w = static_cast<int>(info->output_width);
  const int h = static_cast<int>(info->output_height);
  UprightSize(job->orientation, w, h, &job->width, &job->height);
  job->pixels = job->allocate(job->context, job->width, job->height);
  job->noMemory = !job->pixels;
  if (!job->pixels) return false;
  const bool direct = job->orientation == 1 && !cmyk;
  if (!direct) {
    job->row = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(w) * 4));
    job->noMemory = !job->row;
    if (!job->row) return false;
  }
  while (info->output_scanline < info->output_height) {
    const int y = static_cast<int>(info->output_scanline);
    JSAMPROW row = direct ? job->pixels + static_cast<std::size_t>(y) * w * 4 : job->row;
    if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
    if (direct) continue;
    if (cmyk) CmykRowToBgra(job->row, w);
    PlaceStoredRow(job->row, y, w, h, job->orientation, job->pixels);
  }
  jpeg_finish_decompress(info);
  return true;
}

struct OwnBuffer {
  std::unique_ptr<std::uint8_t[]>* target;
};

std::uint8_t* AllocateOwn(void* context, int width, int height) {
  auto* own = static_cast<OwnBuffer*>(context);
  own->target->reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(width) * height * 4]);
  return own->target->get();
}

// The JPEG header from the start of a file, reading more while it goes on.
JpegHeaderResult ReadFileHeader(std::FILE* file, std::size_t fileSize, JpegHeader* header) {
  std::vector<std::uint8_t> head;
  std::size_t want = kFirstHeadBytes;
  for (;;) {
    const std::size_t limit = fileSize;
    const std::size_t target = want < limit ? want : limit;
    const std::size_t had = head.size();
    head.resize(target);
    if (std::fread(head.data() + had, 1, target - had, file) != target - had) return JpegHeaderResult::Broken;
    const JpegHeaderResult result = ReadJpegHeader(head.data(), head.size(), header);
    if (result != JpegHeaderResult::Truncated || target == limit || want >= kMaxHeadBytes) return result;
    want *= 4;
  }
}

// The budget, then whether the bytes can hold that many pixels at all.
PictureResult Acceptable(const JpegHeader& header, std::size_t size) {
  if (!WithinPixelBudget(header.width, header.height)) return PictureResult::TooLarge;
  const std::size_t pixels = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
  if (pixels / kMaxPixelsPerByte > size + kSizeSlack) return PictureResult::Unreadable;
  return PictureResult::Ok;
}

}  // namespace

int JpegScaleFor(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return 1;
  const Rect shown = FitRect(boxWidth, boxHeight, width, height, FitMode::Contain);
  const long long needWidth = shown.right - shown.left;
  const long long needHeight = shown.bottom - shown.top;
  for (int scale : {8, 4, 2}) {
    // libjpeg rounds scaled sizes up.
    if ((width + scale - 1) / scale >= needWidth && (height + scale - 1) / scale >= needHeight) return scale;
  }
  return 1;
}

void JpegReader::Accept(const JpegHeader& header) {
  orientation_ = header.orientation;
  UprightSize(header.orientation, header.width, header.height, &fullWidth_, &fullHeight_);
}

void JpegReader::Reset() {
  pixels_.reset();
  width_ = height_ = fullWidth_ = fullHeight_ = 0;
  scale_ = orientation_ = 1;
}

PictureResult JpegReader::ReadFile(const std::string& path, int boxWidth, int boxHeight, Allocate allocate,
                                   void* context) {
  Reset();
  fw::File file(path, "rb");
  if (!file) return PictureResult::Unreadable;
  // Measured in 64 bits: `long` has 32 on Windows and would wrap for a file past 2 GiB.
  const std::int64_t length = sys::FileLength(file.Get());
  if (length <= 0 || static_cast<std::uint64_t>(length) > SIZE_MAX || !sys::SeekTo(file.Get(), 0))
    return PictureResult::Unreadable;
  const std::size_t size = static_cast<std::size_t>(length);
  JpegHeader header;
  if (ReadFileHeader(file.Get(), size, &header) != JpegHeaderResult::Ok) return PictureResult::Unreadable;
  const PictureResult accepted = Acceptable(header, size);
  if (accepted != PictureResult::Ok) return accepted;
  if (!sys::SeekTo(file.Get(), 0)) return PictureResult::Unreadable;
  Accept(header);
  return Decode(file.Get(), nullptr, size, boxWidth, boxHeight, allocate, context);
}

PictureResult JpegReader::ReadMemory(const void* data, std::size_t size, int boxWidth, int boxHeight,
                                     Allocate allocate, void* context) {
  Reset();
  if (!data) return PictureResult::Unreadable;
  JpegHeader header;
  if (ReadJpegHeader(static_cast<const std::uint8_t*>(data), size, &header) != JpegHeaderResult::Ok)
    return PictureResult::Unreadable;
  const PictureResult accepted = Acceptable(header, size);
  if (accepted != PictureResult::Ok) return accepted;
  Accept(header);
  return Decode(nullptr, data, size, boxWidth, boxHeight, allocate, context);
}

PictureResult JpegReader::Decode(std::FILE* file, const void* data, std::size_t size, int boxWidth, int boxHeight,
                                 Allocate allocate, void* context) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  errors.base.output_message = [](j_common_ptr) {};
  jpeg_create_decompress(&info);
  if (file)
    jpeg_stdio_src(&info, file);
  else
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  OwnBuffer own{&pixels_};
  Job job{boxWidth, boxHeight, orientation_, allocate ? allocate : AllocateOwn, allocate ? context : &own,
          nullptr, nullptr, 0, 0, 1, false};
  const bool ok = DecodeImage(&info, &job);
  jpeg_destroy_decompress(&info);
  std::free(job.row);
  if (!ok) {
    pixels_.reset();
    return job.noMemory ? PictureResult::NoMemory : PictureResult::Unreadable;
  }
  width_ = job.width;
  height_ = job.height;
  scale_ = job.scale;
  return PictureResult::Ok;
}

}  // namespace imaging
