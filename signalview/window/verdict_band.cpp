#include "signalview/window/verdict_band.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Dark text on pale grounds: both pass 4.5:1 by far.
const char kHintStyle[] = "background: #FFF1E0; color: #202020;";
const char kCalmStyle[] = "background: #E8F5EA; color: #202020;";

}  // namespace

VerdictBand::VerdictBand(std::function<void(int)> show) : show_(std::move(show)) {
  setObjectName(QStringLiteral("verdict"));
  rows_ = new QVBoxLayout(this);
  rows_->setContentsMargins(4, 2, 4, 2);
  rows_->setSpacing(2);
}

void VerdictBand::Clear() {
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QLayout* row = item->layout()) {
      while (QLayoutItem* part = row->takeAt(0)) {
        delete part->widget();
        delete part;
      }
    }
    delete item->widget();
    delete item;
  }
}

void VerdictBand::SetLines(const std::vector<VerdictLine>& lines) {
  Clear();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const VerdictLine& line = lines[k];
    auto* const row = new QHBoxLayout;
    auto* const text = new QLabel;
    text->setObjectName(QStringLiteral("verdictLine"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString sentence = QString::fromStdString(line.text).toHtmlEscaped();
    if (line.name.empty()) {
      text->setText(QStringLiteral("<b>%1</b>").arg(sentence));
      text->setStyleSheet(QString::fromLatin1(kCalmStyle) + QStringLiteral("padding: 3px;"));
    } else {
      text->setText(QStringLiteral("<b>%1</b> (%2): %3")
                        .arg(QString::fromStdString(line.name).toHtmlEscaped(),
                             QString::fromStdString(line.where).toHtmlEscaped(), sentence));
      text->setStyleSheet(QString::fromLatin1(kHintStyle) + QStringLiteral("padding: 3px;"));
    }
    row->addWidget(text, 1);
    if (line.startS >= 0) {
      auto* const go = new QPushButton(QStringLiteral("Show"));
      go->setObjectName(QStringLiteral("verdictShow"));
      go->setToolTip(QStringLiteral("Show %1 in the detail view")
                         .arg(QString::fromStdString(line.where)));
      const int index = static_cast<int>(k);
      connect(go, &QPushButton::clicked, this, [this, index] { show_(index); });
      row->addWidget(go, 0, Qt::AlignTop);
    }
    rows_->addLayout(row);
  }
}
