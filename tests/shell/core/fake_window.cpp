#include "tests/shell/core/fake_window.h"

#include <algorithm>
#include <thread>

#include "common/text_encoding.h"

namespace {

std::string ColourName(TColor colour) {
  switch (colour) {
    case kBlack:
      return "black";
    case kBlue:
      return "blue";
    case kRed:
      return "red";
    case FakeRichTextBox::kNoColour:
      return "none";
    default:
      return std::to_string(colour);
  }
}

// A line break of any kind becomes one '\n'.
std::u16string BoxCharacters(const std::u16string& text) {
  std::u16string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      kept += u'\n';
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      kept += text[i];
    }
  }
  return kept;
}

}  // namespace

std::int32_t FakeRichTextBox::Clamped(std::int64_t position) const {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(text_.size())));
}

void FakeRichTextBox::SetSelStart(std::int32_t start) {
  start_ = Clamped(start);
  length_ = 0;
}

void FakeRichTextBox::SetSelLength(std::int32_t length) {
  length_ = Clamped(std::int64_t{start_} + length) - start_;
}

void FakeRichTextBox::SetSelText(const std::u16string& text) {
  const std::u16string kept = BoxCharacters(text);
  text_.replace(start_, length_, kept);
  colours_.erase(colours_.begin() + start_, colours_.begin() + start_ + length_);
  colours_.insert(colours_.begin() + start_, kept.size(), kNoColour);
  start_ += static_cast<std::int32_t>(kept.size());
  length_ = 0;
}

void FakeRichTextBox::SetSelColour(TColor colour) {
  std::fill(colours_.begin() + start_, colours_.begin() + start_ + length_, colour);
}

void FakeRichTextBox::SetText(const std::u16string& text) {
  text_ = BoxCharacters(text);
  colours_.assign(text_.size(), kNoColour);
  start_ = 0;
  length_ = 0;
}

void FakeRichTextBox::Select(std::int32_t anchor, std::int32_t position) {
  start_ = Clamped(std::min(anchor, position));
  length_ = Clamped(std::max(anchor, position)) - start_;
}

std::vector<std::string> FakeRichTextBox::Lines() const {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = std::min(text_.find(u'\n', begin), text_.size());
    std::string colour;
    for (std::size_t i = begin; i < end; ++i) {
      const std::string name = ColourName(colours_[i]);
      colour = colour.empty() || colour == name ? name : "mixed";
    }
    lines.push_back(colour.empty() ? "" : colour + ": " + U8(text_.substr(begin, end - begin)));
    if (end == text_.size()) return lines;
    begin = end + 1;
  }
}

std::vector<std::string> FakeRichTextBox::Runs() const {
  std::vector<std::string> runs;
  for (std::size_t begin = 0; begin < text_.size();) {
    std::size_t end = begin;
    while (end < text_.size() && colours_[end] == colours_[begin]) ++end;
    runs.push_back(U8(text_.substr(begin, end - begin)) + "/" + ColourName(colours_[begin]));
    begin = end;
  }
  return runs;
}

void FakeTextBox::SetText(const std::u16string& text) {
  text_ = text;
  caret_ = 0;
}

void FakeTextBox::SetSelText(const std::u16string& text) {
  text_.insert(caret_, text);
  caret_ += text.size();
}

std::vector<std::string> FakeTextBox::Lines() const {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text_.find(u"\r\n", begin);
    if (end == std::u16string::npos) {
      lines.push_back(U8(text_.substr(begin)));
      return lines;
    }
    lines.push_back(U8(text_.substr(begin, end - begin)));
    begin = end + 2;
  }
}

std::u16string FakeOpenDialog::ShowOpen(const std::u16string& fileName,
                                        const std::u16string& filter, std::int32_t filterIndex) {
  ++shown;
  shownFileName = fileName;
  shownFilter = filter;
  shownFilterIndex = filterIndex;
  return answer;
}

void FakeWindow::HandleWindowEvents(std::chrono::milliseconds slice) {
  ++slices;
  // A copy, so that the action may replace or clear itself.
  if (const std::function<void()> action = whileWaiting) action();
  std::this_thread::sleep_for(slice);
}

std::u16string U16(const std::string& text) { return Utf16(text); }
std::string U8(const std::u16string& text) { return Utf8(text); }
