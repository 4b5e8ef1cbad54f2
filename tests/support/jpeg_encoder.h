#pragma once

// Encodes pictures to JPEG with libjpeg, for the tests' and benchmarks' inputs.
// Header-only and free of Qt; the target that includes it links libjpeg.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <vector>

#include <jpeglib.h>

namespace lantavue::test {

struct JpegOptions {
  int quality = 75;                      // libjpeg's own default
  bool optimizeCoding = false;           // Huffman tables fitted to the picture
  bool progressive = false;              // libjpeg's standard progression of scans
  bool scanPerComponent = false;         // sequential, each component in a scan of its own
  int restartRows = 0;                   // a restart marker after every so many rows of blocks
  std::span<const jpeg_scan_info> scans; // a scan script of the test's own, when not empty
  bool fullChroma = false; // colour at full resolution (4:4:4) rather than libjpeg's 4:2:0
};

// A width x height picture of 1 (grey) or 3 (RGB) components a pixel; fillRow writes row y's
// samples, left to right.
inline std::vector<std::uint8_t>
encodeJpeg(JDIMENSION width, JDIMENSION height, int components,
           const std::function<void(JDIMENSION y, std::span<JSAMPLE> row)>& fillRow,
           JpegOptions options = {}) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* encoded = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &encoded, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.fullChroma)
    for (int c = 0; c < cinfo.num_components; ++c)
      cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  cinfo.optimize_coding = options.optimizeCoding ? TRUE : FALSE;
  cinfo.restart_in_rows = options.restartRows;
  if (options.progressive)
    jpeg_simple_progression(&cinfo);
  static const jpeg_scan_info kScanPerComponent[] = {
      {1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
  if (options.scanPerComponent) {
    cinfo.scan_info = kScanPerComponent;
    cinfo.num_scans = components;
  }
  if (!options.scans.empty()) {
    cinfo.scan_info = options.scans.data();
    cinfo.num_scans = static_cast<int>(options.scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> line(static_cast<std::size_t>(width) * components);
  for (JDIMENSION y = 0; y < height; ++y) {
    fillRow(y, line);
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(encoded, encoded + size);
  std::free(encoded);
  return bytes;
}

} // namespace lantavue::test
