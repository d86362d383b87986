#include "signalview/report/png_win32.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdio>

namespace {

// A COM interface released when it goes.
template <typename Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  Interface** out() { return &pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

// COM for this thread while the encoding runs, if it was not on already.
class ComSession {
 public:
  ComSession() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComSession() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComSession(const ComSession&) = delete;
  ComSession& operator=(const ComSession&) = delete;
  // Usable: on now, or on before in another mode.
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

bool Failed(HRESULT result, const char* step, std::string* message) {
  if (SUCCEEDED(result)) return false;
  char text[96];
  std::snprintf(text, sizeof text, "cannot encode the picture as PNG (%s: 0x%08lX)", step,
                static_cast<unsigned long>(result));
  *message = text;
  return true;
}

}  // namespace

bool EncodePng(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>* png,
               std::string* message) {
  const ComSession com;
  if (!com.usable()) {
    Failed(E_FAIL, "COM", message);
    return false;
  }
  Held<IWICImagingFactory> factory;
  Held<IStream> stream;
  Held<IWICBitmapEncoder> encoder;
  Held<IWICBitmapFrameEncode> frame;
  Held<IPropertyBag2> options;
  if (Failed(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(factory.out())),
             "factory", message) ||
      Failed(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()), "stream", message) ||
      Failed(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()), "encoder",
             message) ||
      Failed(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "encoder", message) ||
      Failed(encoder->CreateNewFrame(frame.out(), options.out()), "frame", message) ||
      Failed(frame->Initialize(options.get()), "frame", message) ||
      Failed(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "size", message)) {
    return false;
  }
  // 0x00RRGGBB in memory is blue, green, red and a byte unused.
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  if (Failed(frame->SetPixelFormat(&format), "format", message)) return false;
  if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGR)) {
    // The encoder wants another layout: the pixels go through a converter.
    Held<IWICBitmap> bitmap;
    Held<IWICFormatConverter> converter;
    if (Failed(factory->CreateBitmapFromMemory(
                   static_cast<UINT>(width), static_cast<UINT>(height), GUID_WICPixelFormat32bppBGR,
                   static_cast<UINT>(width) * 4, static_cast<UINT>(width) * 4 * height,
                   reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels)), bitmap.out()),
               "bitmap", message) ||
        Failed(factory->CreateFormatConverter(converter.out()), "converter", message) ||
        Failed(converter->Initialize(bitmap.get(), format, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom),
               "converter", message) ||
        Failed(frame->WriteSource(converter.get(), nullptr), "pixels", message)) {
      return false;
    }
  } else if (Failed(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(width) * 4,
                                       static_cast<UINT>(width) * 4 * height,
                                       reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels))),
                    "pixels", message)) {
    return false;
  }
  if (Failed(frame->Commit(), "frame", message) || Failed(encoder->Commit(), "encoder", message)) {
    return false;
  }
  HGLOBAL memory = nullptr;
  if (Failed(GetHGlobalFromStream(stream.get(), &memory), "stream", message)) return false;
  STATSTG stat{};
  if (Failed(stream->Stat(&stat, STATFLAG_NONAME), "stream", message)) return false;
  const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
  const auto* const bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
  if (bytes == nullptr) {
    Failed(E_OUTOFMEMORY, "stream", message);
    return false;
  }
  png->assign(bytes, bytes + size);
  GlobalUnlock(memory);
  return true;
}
