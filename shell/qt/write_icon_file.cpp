// Writes Brannock's window icon as a Windows icon file, for the resource of
// Brannock.exe (shell/win32/brannock.ico), from the drawing that the Qt
// window shows (shell/qt/window_icon.cpp):
//
//   write_icon_file FILE.ico
//
// The file holds the icon at 48, 32 and 16 pixels, each in 256 colours and
// in the 16 colours of the standard palette; a pixel that is less than half
// opaque is transparent.

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "shell/qt/window_icon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& bytes, unsigned value) {
  bytes.push_back(value & 0xFF);
  bytes.push_back((value >> 8) & 0xFF);
}

void Put32(Bytes& bytes, std::uint32_t value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}

QVector<QRgb> SixteenColours() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// One image of the file: a bitmap of twice the height (colours, then the
// transparency mask), rows bottom-up, each padded to four bytes.
Bytes IconImage(const QImage& drawing, int bits) {
  const int size = drawing.width();
  QImage opaque = drawing.convertToFormat(QImage::Format_RGB32);
  const QImage indexed =
      bits == 8
          ? opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
          : opaque.convertToFormat(QImage::Format_Indexed8, SixteenColours(), Qt::ThresholdDither);
  const int colourRow = (size * bits + 31) / 32 * 4;
  const int maskRow = (size + 31) / 32 * 4;
  const int paletteSize = 1 << bits;

  Bytes image;
  Put32(image, 40);
  Put32(image, size);
  Put32(image, 2 * size);
  Put16(image, 1);
  Put16(image, bits);
  Put32(image, 0);
  Put32(image, (colourRow + maskRow) * size);
  for (int i = 0; i < 4; ++i) Put32(image, 0);
  const QVector<QRgb> table = indexed.colorTable();
  for (int i = 0; i < paletteSize; ++i) {
    const QRgb colour = i < table.size() ? table[i] : 0;
    image.insert(image.end(), {static_cast<std::uint8_t>(qBlue(colour)),
                               static_cast<std::uint8_t>(qGreen(colour)),
                               static_cast<std::uint8_t>(qRed(colour)), 0});
  }
  for (int y = size - 1; y >= 0; --y) {
    Bytes row(colourRow, 0);
    for (int x = 0; x < size; ++x) {
      const int index = qAlpha(drawing.pixel(x, y)) < 128 ? 0 : indexed.pixelIndex(x, y);
      if (bits == 8) {
        row[x] = index;
      } else {
        row[x / 2] |= x % 2 == 0 ? index << 4 : index;
      }
    }
    image.insert(image.end(), row.begin(), row.end());
  }
  for (int y = size - 1; y >= 0; --y) {
    Bytes row(maskRow, 0);
    for (int x = 0; x < size; ++x) {
      if (qAlpha(drawing.pixel(x, y)) < 128) row[x / 8] |= 0x80 >> (x % 8);
    }
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icon_file FILE.ico\n");
    return 2;
  }
  struct Entry {
    int size;
    int bits;
    Bytes image;
  };
  std::vector<Entry> entries;
  for (const int size : {48, 32, 16}) {
    const QImage drawing = WindowIconPixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (const int bits : {8, 4}) entries.push_back({size, bits, IconImage(drawing, bits)});
  }

  Bytes file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, entries.size());
  std::uint32_t offset = 6 + 16 * entries.size();
  for (const Entry& entry : entries) {
    file.push_back(entry.size);
    file.push_back(entry.size);
    file.push_back(entry.bits == 4 ? 16 : 0);  // colours, 0 meaning 256
    file.push_back(0);
    Put16(file, 1);
    Put16(file, entry.bits);
    Put32(file, entry.image.size());
    Put32(file, offset);
    offset += entry.image.size();
  }
  for (const Entry& entry : entries)
    file.insert(file.end(), entry.image.begin(), entry.image.end());

  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(reinterpret_cast<const char*>(file.data()), file.size()) !=
          static_cast<qint64>(file.size())) {
    std::fprintf(stderr, "write_icon_file: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
