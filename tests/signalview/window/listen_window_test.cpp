// The live window on Qt's offscreen platform: datagrams of frames become
// rows of the frame list as they end, the level and the lanes follow, and
// Stop opens the recording in the normal window.

#include "signalview/window/listen_window.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <vector>

#include "signalview/window/signal_view_window.h"
#include "tests/support/free_udp_port.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};
constexpr int kFramesSent = 8;

}  // namespace

class ListenWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void FramesAsTheyEndThenStopOpensTheRecording() {
    QTemporaryDir folder;
    ListenSettings settings;
    settings.source.kind = ListenSource::Kind::kUdp;
    settings.source.port = FreeUdpPort();
    settings.folder = folder.path().toStdString();
    ListenWindow window(settings, QStringLiteral("udp"));
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.recordingPath().isEmpty(), 30000);

    ToneSignalOptions options;
    options.repetitions = kFramesSent;
    options.gapBits = 200;
    options.snrDb = 25;
    const std::vector<double> signal = GenerateToneSignal(kFrame, options);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(settings.source.port));
    // 20 ms datagrams of 16-bit samples, a little faster than real time.
    for (std::size_t first = 0; first < signal.size(); first += 960) {
      std::vector<std::uint8_t> datagram;
      for (std::size_t k = first; k < std::min(signal.size(), first + 960); ++k) {
        const auto value = static_cast<std::int16_t>(std::lround(signal[k] * 32767));
        datagram.push_back(static_cast<std::uint8_t>(value & 0xFF));
        datagram.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
      }
      sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
      QTest::qWait(5);
    }
    close(sender);
    QTRY_COMPARE_WITH_TIMEOUT(window.frameRows(), kFramesSent, 30000);
    auto* const list = window.findChild<QTreeWidget*>();
    QVERIFY(list != nullptr);
    for (int row = 0; row < kFramesSent; ++row) {
      QCOMPARE(list->topLevelItem(row)->text(3), QStringLiteral("END"));
      QCOMPARE(list->topLevelItem(row)->text(4), QStringLiteral("confident"));
      QCOMPARE(list->topLevelItem(row)->text(5), QStringLiteral("7EAA920123456789AB7E"));
    }

    const QString recording = window.recordingPath();
    window.Stop();
    QVERIFY(!window.listening());
    SignalViewWindow* opened = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* normal = dynamic_cast<SignalViewWindow*>(widget)) opened = normal;
    }
    QVERIFY(opened != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!opened->loading() && opened->analysis() != nullptr, 30000);
    QCOMPARE(static_cast<int>(opened->analysis()->frames.size()), kFramesSent);
    QVERIFY(QFileInfo(recording).size() > 44);
    opened->close();
  }
};

QTEST_MAIN(ListenWindowTest)
#include "listen_window_test.moc"
