#include "core/picture/codecs/jpeg_reader.h"

#include "core/base/error.h"
#include "core/picture/codecs/jpeg_error_trap.h"
#include "core/picture/codecs/picture_file.h"
#include "core/picture/colour/colour_profile.h"
#include "core/picture/colour/icc_chunks.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace lantavue {
namespace {

// The same way out for failures the reader finds itself.
[[noreturn]] void stop(j_common_ptr cinfo, const char* text) {
  auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
  std::snprintf(trap->message, sizeof trap->message, "%s", text);
  std::longjmp(trap->jump, 1);
}

// Feeds libjpeg from a ByteSource, a block at a time. A source that runs dry gets an end
// marker and the end-of-data warning (onMessage decides what that means); a read error stops the
// decode at once, as no exception may cross libjpeg's C frames.
struct SourceManager {
  jpeg_source_mgr manager; // first, so libjpeg's pointer to it also points to this
  ByteSource* source = nullptr;
  bool endMayCome = false; // the headers are read: the end of the data may be only a lost marker
  bool endReached = false; // libjpeg was given the stand-in end marker
};

SourceManager& inputOf(j_common_ptr cinfo) {
  return *reinterpret_cast<SourceManager*>(reinterpret_cast<j_decompress_ptr>(cinfo)->src);
}

ByteSource& sourceOf(j_decompress_ptr cinfo) {
  return *reinterpret_cast<SourceManager*>(cinfo->src)->source;
}

[[noreturn]] void stopCutShort(j_common_ptr cinfo) {
  cinfo->err->msg_code = JWRN_JPEG_EOF;
  jumpOnJpegError(cinfo);
}

// Warnings about damaged data stay quiet and libjpeg carries on. At the end of the data libjpeg
// gets an end marker in place of what is missing and paints the rest grey, so a file cut short
// is refused; but a file whose picture data is whole and only its end marker is lost reaches the
// end in the same way, when the decoder looks ahead for the marker. Huffman decoding warns as
// soon as it wants a bit that is not there, so the end passes, and any warning after it means the
// picture needed data the file does not have. Arithmetic decoding reads zeros past a marker
// without a word, as its convention allows, so there the end is always fatal. Files of several
// scans are checked once all of them are read (completeScans).
void onMessage(j_common_ptr cinfo, int level) {
  if (level >= 0)
    return;
  SourceManager& input = inputOf(cinfo);
  if (input.endReached)
    stopCutShort(cinfo);
  if (cinfo->err->msg_code != JWRN_JPEG_EOF)
    return;
  input.endReached = true;
  if (!input.endMayCome || reinterpret_cast<j_decompress_ptr>(cinfo)->arith_code)
    stopCutShort(cinfo);
}

// A progressive file can repeat scans without end, each one a pass over the whole picture;
// real files have a few dozen at most.
constexpr int kMaxScans = 500;

// libjpeg calls the monitor at least once during every scan of a file of several scans, while
// the scan's components and coefficient band are in cinfo; each band that a scan brings to full
// precision (no bits left for a later scan) is noted per component.
struct ScanMonitor {
  jpeg_progress_mgr manager; // first, so libjpeg's pointer to it also points to this
  std::uint64_t finishedBands[MAX_COMPONENTS] = {};
};

void watchScans(j_common_ptr common) {
  auto* const cinfo = reinterpret_cast<j_decompress_ptr>(common);
  if (cinfo->input_scan_number > kMaxScans)
    stop(common, "Too many scans");
  auto& monitor = *reinterpret_cast<ScanMonitor*>(cinfo->progress);
  if (cinfo->Al != 0 || cinfo->Ss > cinfo->Se || cinfo->Se >= DCTSIZE2)
    return;
  const std::uint64_t upToEnd =
      cinfo->Se == DCTSIZE2 - 1 ? ~std::uint64_t{0} : (std::uint64_t{1} << (cinfo->Se + 1)) - 1;
  const std::uint64_t band = upToEnd & ~((std::uint64_t{1} << cinfo->Ss) - 1);
  for (int i = 0; i < cinfo->comps_in_scan; ++i)
    monitor.finishedBands[cinfo->cur_comp_info[i]->component_index] |= band;
}

// Whether the scans read give every coefficient of every component at full precision, as the
// whole of a file of several scans does: one that ends early lacks the later scans.
bool completeScans(const jpeg_decompress_struct& cinfo, const ScanMonitor& monitor) {
  for (int c = 0; c < cinfo.num_components; ++c)
    if (monitor.finishedBands[c] != ~std::uint64_t{0})
      return false;
  return true;
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
  static const JOCTET kEndMarker[] = {0xFF, JPEG_EOI};
  std::span<const std::uint8_t> block;
  bool failed = false;
  try {
    block = sourceOf(cinfo).next(SIZE_MAX);
  } catch (const LantavueError&) {
    failed = true;
  }
  if (failed)
    stop(reinterpret_cast<j_common_ptr>(cinfo), "Cannot read the file");
  if (block.empty()) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndMarker;
    cinfo->src->bytes_in_buffer = sizeof kEndMarker;
    return TRUE;
  }
  cinfo->src->next_input_byte = block.data();
  cinfo->src->bytes_in_buffer = block.size();
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0)
    return;
  jpeg_source_mgr& src = *cinfo->src;
  const auto wanted = static_cast<std::uint64_t>(count);
  if (wanted <= src.bytes_in_buffer) {
    src.next_input_byte += wanted;
    src.bytes_in_buffer -= wanted;
    return;
  }
  const std::uint64_t beyond = wanted - src.bytes_in_buffer;
  src.bytes_in_buffer = 0;
  bool failed = false;
  try {
    sourceOf(cinfo).skip(beyond); // a skip past the end shows at the next fill
  } catch (const LantavueError&) {
    failed = true;
  }
  if (failed)
    stop(reinterpret_cast<j_common_ptr>(cinfo), "Cannot read the file");
}

// Owns the decompressor. Every libjpeg call happens inside a stage function below; the stages
// hold no objects with destructors, so a jump back into one skips no cleanup.
// The coefficients of a file of several scans are kept for the whole picture until its last
// scan is read: 88 MB for a 5120 x 2880 colour picture. libjpeg takes them with malloc, whose
// fresh small pages cost more to fault in than the decode itself; pixel memory (huge pages,
// zeroed by the kernel) gives them at a fraction of that. So the decompressor's whole-picture
// coefficient arrays are ours: libjpeg asks for them, has them made and reaches their rows
// through these three functions of its memory manager, which an application may replace.
struct CoefficientArray {
  JBLOCKARRAY rows = nullptr;
  JDIMENSION blocksPerRow = 0;
  JDIMENSION rowCount = 0;
  CoefficientArray* next = nullptr;
};

struct CoefficientMemory {
  void (*realizeOwnArrays)(j_common_ptr) = nullptr; // libjpeg's, for the sample arrays
  CoefficientArray* arrays = nullptr;               // in libjpeg's image pool
  std::vector<PixelMemory> memory;
};

struct Decompressor {
  Decompressor() {
    cinfo.client_data = &coefficients;
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jumpOnJpegError;
    trap.manager.emit_message = onMessage;
    scans.manager.progress_monitor = watchScans;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  [[noreturn]] void fail() const {
    throw LantavueError(std::string("Cannot read JPEG picture: ") + trap.message);
  }

  jpeg_decompress_struct cinfo{};
  JpegErrorTrap trap{};
  ScanMonitor scans{};
  SourceManager input{};
  CoefficientMemory coefficients; // freed after libjpeg's own memory, which points into it
};

jvirt_barray_ptr requestCoefficients(j_common_ptr cinfo, int, boolean, JDIMENSION blocksPerRow,
                                     JDIMENSION rowCount, JDIMENSION) {
  auto& memory = *static_cast<CoefficientMemory*>(cinfo->client_data);
  auto* array = static_cast<CoefficientArray*>(
      cinfo->mem->alloc_small(cinfo, JPOOL_IMAGE, sizeof(CoefficientArray)));
  *array = CoefficientArray{nullptr, blocksPerRow, rowCount, memory.arrays};
  memory.arrays = array;
  return reinterpret_cast<jvirt_barray_ptr>(array);
}

void realizeCoefficients(j_common_ptr cinfo) {
  auto& memory = *static_cast<CoefficientMemory*>(cinfo->client_data);
  memory.realizeOwnArrays(cinfo);
  for (CoefficientArray* array = memory.arrays; array != nullptr; array = array->next) {
    if (array->rows != nullptr)
      continue;
    const std::size_t rowBytes = std::size_t{array->blocksPerRow} * sizeof(JBLOCK);
    std::uint8_t* blocks = nullptr;
    bool failed = false;
    try {
      // Zeroed, as a progressive decode needs: scans only add to the coefficients.
      memory.memory.push_back(allocateZeroedPixelMemory(rowBytes * array->rowCount));
      blocks = memory.memory.back().get();
    } catch (const std::exception&) {
      failed = true;
    }
    if (failed)
      stop(cinfo, "Not enough memory");
    array->rows = static_cast<JBLOCKARRAY>(
        cinfo->mem->alloc_large(cinfo, JPOOL_IMAGE, sizeof(JBLOCKROW) * array->rowCount));
    for (JDIMENSION y = 0; y < array->rowCount; ++y)
      array->rows[y] = reinterpret_cast<JBLOCKROW>(blocks + rowBytes * y);
  }
}

JBLOCKARRAY accessCoefficients(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION firstRow,
                               JDIMENSION rowCount, boolean) {
  auto* array = reinterpret_cast<CoefficientArray*>(handle);
  if (array->rows == nullptr || firstRow > array->rowCount || rowCount > array->rowCount - firstRow)
    stop(cinfo, "Bad coefficient access");
  return array->rows + firstRow;
}

void keepCoefficientsInPixelMemory(Decompressor& d) {
  d.coefficients.realizeOwnArrays = d.cinfo.mem->realize_virt_arrays;
  d.cinfo.mem->request_virt_barray = requestCoefficients;
  d.cinfo.mem->realize_virt_arrays = realizeCoefficients;
  d.cinfo.mem->access_virt_barray = accessCoefficients;
}

// The picture's colour profile travels in APP2 segments, which libjpeg keeps for us once asked.
void keepProfileSegments(jpeg_decompress_struct& cinfo) {
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
}

// The profile of the APP2 segments kept while the header was read; null where there is none or
// it cannot be used, and the picture is then taken as sRGB.
SharedColourProfile embeddedProfile(const jpeg_decompress_struct& cinfo) {
  std::vector<std::span<const std::uint8_t>> payloads;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next)
    if (m->marker == JPEG_APP0 + 2)
      payloads.emplace_back(m->data, m->data_length);
  const std::optional<std::vector<std::uint8_t>> icc = joinIccChunks(payloads);
  return icc ? ColourProfile::fromIcc(*icc) : nullptr;
}

bool readHeader(Decompressor& d, ByteSource& source) {
  if (setjmp(d.trap.jump))
    return false;
  jpeg_create_decompress(&d.cinfo);
  keepCoefficientsInPixelMemory(d);
  d.cinfo.progress = &d.scans.manager;
  d.input.source = &source;
  d.input.manager.init_source = initSource;
  d.input.manager.fill_input_buffer = fillInputBuffer;
  d.input.manager.skip_input_data = skipInputData;
  d.input.manager.resync_to_restart = jpeg_resync_to_restart;
  d.input.manager.term_source = termSource;
  d.cinfo.src = &d.input.manager;
  keepProfileSegments(d.cinfo);
  jpeg_read_header(&d.cinfo, TRUE);
  return true;
}

// Huffman coding spends at least a bit on every 8x8 block of every component, so the file's size
// bounds the blocks it can hold. A picture claiming more is cut short, or arithmetic coded with
// next to no detail, and decoding it would take time out of all proportion to the file; a small
// one costs little either way and is always tried.
constexpr std::uint64_t kBlocksAlwaysTried = 1 << 16;

bool hasDataForSize(const jpeg_decompress_struct& cinfo, std::uint64_t fileSize) {
  std::uint64_t blocks = 0;
  for (int i = 0; i < cinfo.num_components; ++i)
    blocks +=
        std::uint64_t{cinfo.comp_info[i].width_in_blocks} * cinfo.comp_info[i].height_in_blocks;
  return blocks <= std::max<std::uint64_t>(kBlocksAlwaysTried, fileSize * 8);
}

// Picks what libjpeg should hand out and the bitmap format that holds it.
PixelFormat chooseOutput(jpeg_decompress_struct& cinfo) {
  switch (cinfo.jpeg_color_space) {
  case JCS_GRAYSCALE:
    cinfo.out_color_space = JCS_GRAYSCALE;
    return PixelFormat::Indexed8;
  case JCS_YCbCr:
  case JCS_RGB:
    cinfo.out_color_space = JCS_EXT_BGR;
    return PixelFormat::Bgr24;
  case JCS_CMYK:
  case JCS_YCCK:
    cinfo.out_color_space = JCS_CMYK;
    return PixelFormat::Bgr24;
  default:
    throw LantavueError("JPEG picture has an unsupported colour layout");
  }
}

// Grey and BGR scanlines already have the bitmap's layout, so libjpeg writes them straight
// into its rows, handed every row left at each call so it never stops short of a whole batch.
// The row list is in libjpeg's image pool (freed with the decompressor): no object here may
// have a destructor, as an error jumps out of this frame.
void readRowsDirect(jpeg_decompress_struct& cinfo, Bitmap& bitmap) {
  auto* const rows = static_cast<JSAMPROW*>(cinfo.mem->alloc_large(
      reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, sizeof(JSAMPROW) * cinfo.output_height));
  for (JDIMENSION y = 0; y < cinfo.output_height; ++y)
    rows[y] = bitmap.row(static_cast<std::int32_t>(y));
  while (cinfo.output_scanline < cinfo.output_height) {
    const JDIMENSION first = cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, rows + first, cinfo.output_height - first) == 0)
      stop(reinterpret_cast<j_common_ptr>(&cinfo), "Picture data stops early");
  }
}

// CMYK comes a line at a time through a buffer in libjpeg's image pool (freed with the
// decompressor). Adobe files store the inks inverted (255 = no ink), others as they are.
void readRowsCmyk(jpeg_decompress_struct& cinfo, Bitmap& bitmap) {
  JSAMPARRAY line = cinfo.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                            cinfo.output_width * 4, 1);
  const unsigned flip = cinfo.saw_Adobe_marker ? 0 : 255;
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* out = bitmap.row(static_cast<std::int32_t>(cinfo.output_scanline));
    if (jpeg_read_scanlines(&cinfo, line, 1) == 0)
      stop(reinterpret_cast<j_common_ptr>(&cinfo), "Picture data stops early");
    const JSAMPLE* in = line[0];
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4, out += 3) {
      const unsigned k = in[3] ^ flip;
      out[0] = static_cast<std::uint8_t>(((in[2] ^ flip) * k + 127) / 255);
      out[1] = static_cast<std::uint8_t>(((in[1] ^ flip) * k + 127) / 255);
      out[2] = static_cast<std::uint8_t>(((in[0] ^ flip) * k + 127) / 255);
    }
  }
}

// Stops after the last row: whatever follows it in the file cannot change the picture.
bool readPixels(Decompressor& d, Bitmap& bitmap) {
  if (setjmp(d.trap.jump))
    return false;
  d.input.endMayCome = true;
  // A file of several scans is read to its end here, before the first row comes out.
  jpeg_start_decompress(&d.cinfo);
  if (d.input.endReached && jpeg_has_multiple_scans(&d.cinfo) && !completeScans(d.cinfo, d.scans))
    stopCutShort(reinterpret_cast<j_common_ptr>(&d.cinfo));
  if (d.cinfo.out_color_space == JCS_CMYK)
    readRowsCmyk(d.cinfo, bitmap);
  else
    readRowsDirect(d.cinfo, bitmap);
  return true;
}

// Whether every component has had a scan bring its DC coefficients (at any precision): from
// then on the picture can be shown whole, if coarsely. libjpeg's own progression gives all of
// them in its first scan; a file may send them a component at a time.
bool everyComponentHasDc(const jpeg_decompress_struct& cinfo, const std::uint32_t dcSeen) {
  return dcSeen == (std::uint32_t{1} << cinfo.num_components) - 1;
}

void writePass(Decompressor& d, Bitmap& bitmap) {
  if (d.cinfo.out_color_space == JCS_CMYK)
    readRowsCmyk(d.cinfo, bitmap);
  else
    readRowsDirect(d.cinfo, bitmap);
}

// What a decode in libjpeg's buffered-image mode does at the first complete picture.
struct BufferedRead {
  const FirstScanHandler* firstScan = nullptr; // handed the first picture
  bool firstOnly = false;                      // stops at the first picture
  const std::function<bool()>* keepGoing = nullptr;
};

// Reads scans until every component has its DC coefficients, writes the picture as they give
// it and hands it out (or stops there), then reads the rest and writes the final picture over
// it. The scans are watched here rather than from libjpeg's progress calls, which also come
// during output passes, while cinfo describes a scan not yet read.
bool readPixelsBuffered(Decompressor& d, Bitmap& bitmap, const BufferedRead& how) {
  if (setjmp(d.trap.jump))
    return false;
  d.input.endMayCome = true;
  d.cinfo.buffered_image = TRUE;
  d.scans.manager.progress_monitor = [](j_common_ptr) {};
  // Block smoothing would make the first pass cost three times a plain one, and the first
  // picture is on screen only for the time the rest of the file takes.
  d.cinfo.do_block_smoothing = FALSE;
  jpeg_start_decompress(&d.cinfo);
  const auto common = reinterpret_cast<j_common_ptr>(&d.cinfo);
  std::uint32_t dcSeen = 0;
  bool shown = false;
  for (;;) {
    if (how.keepGoing != nullptr && !(*how.keepGoing)())
      stop(common, "Stopped");
    watchScans(common);
    if (d.cinfo.Ss == 0)
      for (int i = 0; i < d.cinfo.comps_in_scan; ++i)
        dcSeen |= std::uint32_t{1} << d.cinfo.cur_comp_info[i]->component_index;
    const int state = jpeg_consume_input(&d.cinfo);
    if (state == JPEG_REACHED_EOI)
      break;
    // At the start of a scan every earlier one is complete (this one is noted at the next
    // turn); what they give is shown once.
    const bool wanted = how.firstOnly || how.firstScan != nullptr;
    if (state == JPEG_REACHED_SOS && wanted && !shown && everyComponentHasDc(d.cinfo, dcSeen)) {
      shown = true;
      jpeg_start_output(&d.cinfo, d.cinfo.input_scan_number - 1);
      writePass(d, bitmap);
      jpeg_finish_output(&d.cinfo);
      if (how.firstOnly)
        return true;
      if (how.firstScan != nullptr)
        (*how.firstScan)(bitmap);
    }
  }
  if (d.input.endReached && !completeScans(d.cinfo, d.scans))
    stopCutShort(common);
  d.cinfo.do_block_smoothing = TRUE;
  jpeg_start_output(&d.cinfo, d.cinfo.input_scan_number);
  writePass(d, bitmap);
  jpeg_finish_output(&d.cinfo);
  return true;
}

// The header read, the output chosen and the claimed size checked, before any large buffer.
PixelFormat startDecode(Decompressor& d, ByteSource& source) {
  if (!readHeader(d, source))
    d.fail();
  const PixelFormat format = chooseOutput(d.cinfo);
  Bitmap::checkSize(d.cinfo.image_width, d.cinfo.image_height);
  if (!hasDataForSize(d.cinfo, source.size()))
    throw LantavueError("Cannot read JPEG picture: Picture data stops early");
  return format;
}

// The bitmap the picture is written into, with its colour profile from the start, so that a
// first scan handed out is shown in its colours too.
Bitmap outputBitmap(const Decompressor& d, PixelFormat format, PixelMemorySource* memory) {
  Bitmap bitmap(static_cast<std::int32_t>(d.cinfo.output_width),
                static_cast<std::int32_t>(d.cinfo.output_height), format, memory);
  if (format == PixelFormat::Indexed8)
    bitmap.palette() = greyPalette();
  // A CMYK profile describes the inks, which the bitmap no longer holds.
  if (format == PixelFormat::Bgr24 && d.cinfo.out_color_space != JCS_CMYK)
    bitmap.setColourProfile(embeddedProfile(d.cinfo));
  return bitmap;
}

bool computeOutputSize(Decompressor& d) {
  if (setjmp(d.trap.jump))
    return false;
  jpeg_calc_output_dimensions(&d.cinfo);
  return true;
}

} // namespace

Bitmap decodeJpegShowingFirstScan(ByteSource& source, const FirstScanHandler& firstScan,
                                  PixelMemorySource* memory,
                                  const std::function<bool()>& keepGoing) {
  Decompressor d;
  const PixelFormat format = startDecode(d, source);
  if (!computeOutputSize(d))
    d.fail();
  Bitmap bitmap = outputBitmap(d, format, memory);
  const BufferedRead how{firstScan ? &firstScan : nullptr, false, keepGoing ? &keepGoing : nullptr};
  const bool read = (firstScan || keepGoing) && jpeg_has_multiple_scans(&d.cinfo)
                        ? readPixelsBuffered(d, bitmap, how)
                        : readPixels(d, bitmap);
  if (!read)
    d.fail();
  return bitmap;
}

JpegHeader readJpegHeader(ByteSource& source) {
  Decompressor d;
  if (!readHeader(d, source))
    d.fail();
  return {static_cast<std::int32_t>(d.cinfo.image_width),
          static_cast<std::int32_t>(d.cinfo.image_height),
          jpeg_has_multiple_scans(&d.cinfo) != FALSE};
}

int jpegReductionEighths(std::int64_t width, std::int64_t height, std::int64_t fitWidth,
                         std::int64_t fitHeight) {
  if (width <= 0 || height <= 0 || fitWidth <= 0 || fitHeight <= 0)
    return 8;
  // The fitted rectangle is the picture times min(fitWidth / width, fitHeight / height); the
  // fewest eighths at or above that factor.
  for (int n = 1; n < 8; ++n)
    if (n * width >= 8 * fitWidth || n * height >= 8 * fitHeight)
      return n;
  return 8;
}

namespace {

// A decode reduced by the fewest eighths that cover the fitted rectangle; of a multi-scan file
// only its first scan when `firstScanOnly`.
ReducedJpeg decodeReducedJpeg(ByteSource& source, std::int32_t fitWidth, std::int32_t fitHeight,
                              PixelMemorySource* memory, bool firstScanOnly) {
  Decompressor d;
  const PixelFormat format = startDecode(d, source);
  ReducedJpeg reduced;
  reduced.storedWidth = static_cast<std::int32_t>(d.cinfo.image_width);
  reduced.storedHeight = static_cast<std::int32_t>(d.cinfo.image_height);
  d.cinfo.scale_num = static_cast<unsigned>(
      jpegReductionEighths(d.cinfo.image_width, d.cinfo.image_height, fitWidth, fitHeight));
  d.cinfo.scale_denom = 8;
  if (!computeOutputSize(d))
    d.fail();
  reduced.bitmap = outputBitmap(d, format, memory);
  const bool read = firstScanOnly && jpeg_has_multiple_scans(&d.cinfo)
                        ? readPixelsBuffered(d, reduced.bitmap, {nullptr, true, nullptr})
                        : readPixels(d, reduced.bitmap);
  if (!read)
    d.fail();
  return reduced;
}

} // namespace

ReducedJpeg decodeJpegFirstScanReduced(ByteSource& source, std::int32_t fitWidth,
                                       std::int32_t fitHeight, PixelMemorySource* memory) {
  return decodeReducedJpeg(source, fitWidth, fitHeight, memory, true);
}

ReducedJpeg decodeJpegReduced(ByteSource& source, std::int32_t fitWidth, std::int32_t fitHeight,
                              PixelMemorySource* memory) {
  return decodeReducedJpeg(source, fitWidth, fitHeight, memory, false);
}

Bitmap decodeJpeg(ByteSource& source, PixelMemorySource* memory) {
  Decompressor d;
  if (!readHeader(d, source))
    d.fail();
  const PixelFormat format = chooseOutput(d.cinfo);
  // Sized before libjpeg takes any buffers, so an absurd claimed size costs nothing.
  Bitmap::checkSize(d.cinfo.image_width, d.cinfo.image_height);
  if (!hasDataForSize(d.cinfo, source.size()))
    throw LantavueError("Cannot read JPEG picture: Picture data stops early");
  Bitmap bitmap(static_cast<std::int32_t>(d.cinfo.image_width),
                static_cast<std::int32_t>(d.cinfo.image_height), format, memory);
  if (format == PixelFormat::Indexed8)
    bitmap.palette() = greyPalette();
  if (!readPixels(d, bitmap))
    d.fail();
  // A CMYK profile describes the inks, which the bitmap no longer holds.
  if (format == PixelFormat::Bgr24 && d.cinfo.out_color_space != JCS_CMYK)
    bitmap.setColourProfile(embeddedProfile(d.cinfo));
  return bitmap;
}

Bitmap decodeJpeg(std::span<const std::uint8_t> bytes, PixelMemorySource* memory) {
  MemorySource source(bytes);
  return decodeJpeg(source, memory);
}

} // namespace lantavue
