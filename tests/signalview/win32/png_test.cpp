// The PNG writer of --report on Windows: what it encodes, the system's own
// decoder gives back pixel for pixel.

#include "signalview/report/png_win32.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <wincodec.h>

#include <vector>

namespace {

// The PNG's pixels as 0x00RRGGBB, through WIC's decoder; empty when it
// cannot read them.
std::vector<std::uint32_t> Decoded(const std::vector<std::uint8_t>& png, UINT* width, UINT* height) {
  std::vector<std::uint32_t> pixels;
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()),
                                             static_cast<DWORD>(png.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(width, height)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                      nullptr, 0, WICBitmapPaletteTypeCustom))) {
    pixels.resize(static_cast<std::size_t>(*width) * *height);
    if (FAILED(converter->CopyPixels(nullptr, *width * 4, *width * 4 * *height,
                                     reinterpret_cast<BYTE*>(pixels.data())))) {
      pixels.clear();
    }
  }
  for (IUnknown* object : std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory})
    if (object != nullptr) object->Release();
  for (std::uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return pixels;
}

TEST(Png, TheSystemsDecoderGivesBackEveryPixel) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // Rows of unequal colours, so that a row or a channel out of place shows.
  const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF,
                                             0x123456, 0xFFFFFF, 0x000000};
  std::vector<std::uint8_t> png;
  std::string message;
  ASSERT_TRUE(EncodePng(pixels.data(), 3, 2, &png, &message)) << message;
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  UINT width = 0;
  UINT height = 0;
  EXPECT_EQ(Decoded(png, &width, &height), pixels);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  CoUninitialize();
}

}  // namespace
