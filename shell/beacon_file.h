#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// beacon.txt, read line by line from the start. A line ends in CR LF, LF or
// CR, or at the end of the file. Every byte is one character (Latin-1), so
// columns count bytes whatever the file holds.
class BeaconFile {
 public:
  // False when the file cannot be opened for reading.
  bool Open(const QString& path);

  bool AtEnd() const;

  // The next line, without its line end. False when reading failed; the
  // file then counts as ended, since a failed read would fail again.
  bool ReadLine(QString* line);

  void Close();

 private:
  // Fills the buffer when it is used up; false at the end or on failure.
  bool HaveBytes();

  QFile file_;
  QByteArray buffer_;
  qsizetype position_ = 0;
  bool failed_ = false;
};
