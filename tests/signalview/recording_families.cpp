#include "tests/signalview/recording_families.h"

#include <algorithm>
#include <utility>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

// Twenty frames, 1.6 s, of one of two payloads; neither holds six 1 bits
// in a row before its closing 7E.
const char* const kPayloads[] = {"7E AA 92 01 23 45 67 89 AB 7E", "7E AA 92 5A C3 10 3C 66 7E"};

using Words = std::vector<std::string>;

// A family from its name, its cause and its two strengths; the rest is
// added to it.
Family F(std::string name, std::string cause, FamilyStrength first, FamilyStrength second) {
  Family family;
  family.name = std::move(name);
  family.cause = std::move(cause);
  family.strengths = {std::move(first), std::move(second)};
  return family;
}

FamilyStrength S(Words tonegen, Words sox = {}, Words then = {}) {
  FamilyStrength strength;
  strength.tonegen = std::move(tonegen);
  strength.sox = std::move(sox);
  strength.then = std::move(then);
  return strength;
}

Family With(Family family, Words tonegen) {
  family.tonegen = std::move(tonegen);
  return family;
}

Family Also(Family family, Words codes) {
  family.also = std::move(codes);
  return family;
}

Family Open(Family family, std::string reason) {
  family.open = std::move(reason);
  return family;
}

Family Raw(Family family) {
  family.raw = true;
  return family;
}

}  // namespace

const std::vector<Family>& RecordingFamilies() {
  static const std::vector<Family> families = [] {
    std::vector<Family> f;
    // Causes of lost frames, and facts of the file.
    f.push_back(
        Also(F("DC offset", "dc_offset", S({"--dc", "0.2"}), S({"--dc", "0.6"})), {"clipping"}));
    f.push_back(Also(F("mains hum", "hum", S({"--hum", "50", "--hum-level", "0.45"}),
                       S({"--hum", "60", "--hum-level", "0.8"})),
                     {"clipping"}));
    f.push_back(F("white noise", "low_snr", S({"--snr", "8"}), S({"--snr", "6"})));
    f.push_back(
        With(F("pink noise", "low_snr", S({"--snr", "8"}), S({"--snr", "6"})), {"--noise", "pink"}));
    f.push_back(With(
        F("noise through a receiver's filter", "low_snr", S({"--snr", "7"}), S({"--snr", "5"})),
        {"--noise", "band"}));
    f.push_back(F("sender's clock off", "clock_error", S({"--clock-error", "3"}),
                  S({"--clock-error", "-2.5"})));
    f.push_back(F("tuned off", "tone_offset", S({"--one-hz", "1450", "--zero-hz", "2050"}),
                  S({"--one-hz", "940", "--zero-hz", "1540"})));
    f.push_back(F("drifting tones", "tone_drift", S({"--drift", "300"}), S({"--drift", "250"})));
    f.push_back(
        F("dropout", "dropout", S({"--dropout", "0.5:0.05"}), S({"--dropout", "1.0:0.02"})));
    f.push_back(F("second transmitter", "overlap", S({"--overlap", "0.5"}), S({"--overlap", "0.3"})));
    f.push_back(F("header states the wrong rate", "rate_mismatch",
                  S({"--rate", "44100", "--label-rate", "48000"}),
                  S({"--rate", "22050", "--label-rate", "24000"})));
    f.push_back(Raw(F("raw file at another rate", "rate_mismatch", S({"--rate", "22050"}),
                      S({"--rate", "44100"}))));
    f.push_back(Raw(F("raw file in another format", "wrong_format", S({"--format", "raw16"}),
                      S({"--format", "raw32be"}))));
    f.push_back(With(F("channels cancel", "channels_cancel", S({}), S({"--snr", "30"})),
                     {"--channels", "2", "--cancel"}));
    Family truncated = F("truncated file", "damaged_file", S({"--snr", "40"}), S({"--snr", "30"}));
    truncated.keepBytes = 60000;
    f.push_back(truncated);
    f.push_back(With(F("quiet 8-bit audio", "exact_zeros", S({"--amplitude", "0.02"}),
                       S({"--amplitude", "0.03"})),
                     {"--bits", "8"}));
    f.push_back(With(F("swapped tones", "tones_swapped", S({"--snr", "40"}), S({"--snr", "25"})),
                     {"--swap"}));
    f.push_back(F("silence", "no_tones", S({"--amplitude", "0"}),
                  S({"--amplitude", "0.0001", "--snr", "-40"})));
    f.push_back(F("sync word damaged", "frames_lost",
                  S({"--bytes", "7E AA 93 01 23 45 67 89 AB 7E"}),
                  S({"--bytes", "7E AB 92 5A C3 10 3C 66 7E"})));
    f.push_back(
        F("clipped", "clipping", S({"--amplitude", "3"}), S({}, {"IN", "OUT.wav", "gain", "60"})));
    Family oneChannel =
        F("signal in one channel, noise in the other", "wrong_channel",
          S({}, {"-M", "IN2", "IN", "OUT.wav"}), S({}, {"-M", "IN", "IN2", "OUT.wav"}));
    oneChannel.other = {"--amplitude", "0.001", "--snr", "-50"};
    f.push_back(oneChannel);
    f.push_back(F("reversed", "reversed", S({"--snr", "40"}, {"IN", "OUT.wav", "reverse"}),
                  S({"--snr", "25"}, {"IN", "OUT.wav", "reverse"})));
    f.push_back(F("pilot tone", "interference", S({"--hum", "19000", "--hum-level", "0.4"}),
                  S({"--hum", "15000", "--hum-level", "0.3", "--snr", "30"})));
    f.push_back(F("sub-audible tone", "interference", S({"--hum", "88.5", "--hum-level", "0.45"}),
                  S({"--hum", "123", "--hum-level", "0.45"})));
    // Rumble: brown noise below 200 or 250 Hz made to the recording's
    // length, then mixed in.
    f.push_back(Also(
        F("rumble", "interference",
          S({"--snr", "40"}, {"IN", "OUT.wav", "synth", "brownnoise", "sinc", "-200", "vol", "0.5"},
            {"-m", "IN2", "IN", "OUT.wav"}),
          S({"--snr", "35"}, {"IN", "OUT.wav", "synth", "brownnoise", "sinc", "-250", "vol", "0.8"},
            {"-m", "IN2", "IN", "OUT.wav"})),
        {"dc_offset"}));
    f.push_back(F("clicks", "impulse_noise", S({"--clicks", "20", "--click-level", "0.9"}),
                  S({"--clicks", "40", "--click-level", "0.7", "--snr", "25"})));
    // A receiver's audio filter (two low-passes at 1000 Hz) leaves the upper
    // tone about 11 dB below the lower one, with the noise before it shaped
    // alike. (With the noise after the filter, as tonegen's --zero-level and
    // pink noise give it, the weaker tone lies below the noise in its own
    // band and no equalising brings it back: that loss is the noise's.)
    f.push_back(F("unequal tones after a receiver's filter", "tone_imbalance",
                  S({"--snr", "20"}, {"IN", "OUT.wav", "lowpass", "1000", "lowpass", "1000"}),
                  S({"--snr", "16"}, {"IN", "OUT.wav", "lowpass", "1000", "lowpass", "1000"})));
    f.push_back(F("another bit rate", "wrong_bit_rate", S({"--bit-rate", "600"}),
                  S({"--bit-rate", "300", "--snr", "20"})));
    f.push_back(F("a faster bit rate", "wrong_bit_rate", S({"--bit-rate", "2400"}),
                  S({"--bit-rate", "2400", "--snr", "25"})));
    f.push_back(F("fading", "fading", S({"--fading", "1.2:30", "--snr", "20"}),
                  S({"--fading", "1.5:25", "--snr", "25"})));
    f.push_back(F("lossy codec", "lossy_codec", S({}, {"IN", "-r", "8000", "OUT.gsm"}),
                  S({"--snr", "30"}, {"IN", "-r", "8000", "OUT.amr-nb"})));
    // Through a codec and saved again as plain 16-bit WAV: only the sound
    // tells.
    const Words toWav = {"IN", "-e", "signed-integer", "-b", "16", "OUT.wav"};
    f.push_back(F("lossy codec decoded to WAV", "lossy_codec",
                  S({}, {"IN", "-r", "8000", "OUT.gsm"}, toWav),
                  S({"--snr", "30"}, {"IN", "-r", "8000", "-C", "0", "OUT.amr-nb"}, toWav)));
    f.push_back(Open(F("Vorbis decoded to WAV", "lossy_codec",
                       S({}, {"IN", "-r", "8000", "-C", "-1", "OUT.ogg"}, toWav),
                       S({"--snr", "30"}, {"IN", "-r", "8000", "-C", "-1", "OUT.ogg"}, toWav)),
                     "Vorbis's envelope peaks no higher than two signals' do, 2.1 to 2.4 times "
                     "its mean, so its sound does not tell it"));
    // A squelch that opens after the preamble and part of the first sync
    // word (the silence it leaves, then data), and a recorder started by
    // VOX as late, whose file begins with data.
    f.push_back(F("squelch opens late", "late_start",
                  S({"--snr", "35"}, {"IN", "OUT.wav", "trim", "0.02", "pad", "0.2"}),
                  S({"--snr", "25"}, {"IN", "OUT.wav", "trim", "0.025"})));
    // Swings that lose frames and fit a few periods into the 1.6 s: at
    // 6 Hz and 1.5 % every frame still decodes confidently.
    f.push_back(F("wow and flutter", "wow_flutter", S({"--wow", "2:3"}), S({"--wow", "4:3"})));
    f.push_back(F("wow and flutter in noise", "wow_flutter", S({"--wow", "3:2", "--snr", "20"}),
                  S({"--wow", "8:2", "--snr", "25"})));
    // Recordings that decode in full.
    f.push_back(F("clean", "", S({"--snr", "40"}), S({"--snr", "30"})));
    f.push_back(F("24-bit", "", S({}, {"IN", "-b", "24", "OUT.wav"}),
                  S({"--snr", "35"}, {"IN", "-b", "24", "OUT.wav"})));
    f.push_back(F("floating point", "",
                  S({}, {"IN", "-e", "floating-point", "-b", "32", "OUT.wav"}),
                  S({"--snr", "35"}, {"IN", "-e", "floating-point", "-b", "32", "OUT.wav"})));
    f.push_back(
        F("other rates", "", S({"--rate", "11025"}), S({"--rate", "22050", "--snr", "35"})));
    f.push_back(F("low rates", "", S({"--rate", "8000"}), S({"--rate", "16000", "--snr", "35"})));
    f.push_back(F("dither", "", S({}, {"IN", "OUT.wav", "gain", "-0.01"}),
                  S({}, {"IN", "OUT.wav", "vol", "0.5"})));
    // Hiss is no burst of tones, and the tones are read away from a burst's
    // edges.
    f.push_back(F("hiss before and after", "", S({"--lead", "0.3", "--trail", "0.3", "--snr", "40"}),
                  S({"--lead", "0.3", "--trail", "0.3", "--snr", "25"})));
    f.push_back(F("long hiss before the frames", "", S({"--lead", "5", "--snr", "35"}),
                  S({"--lead", "5", "--snr", "25"})));
    f.push_back(F("u-law at 8 kHz", "", S({}, {"IN", "-e", "u-law", "-r", "8000", "OUT.wav"}),
                  S({"--snr", "35"}, {"IN", "-e", "u-law", "-r", "8000", "OUT.wav"})));
    f.push_back(F("A-law at 8 kHz", "", S({}, {"IN", "-e", "a-law", "-r", "8000", "OUT.wav"}),
                  S({"--snr", "35"}, {"IN", "-e", "a-law", "-r", "8000", "OUT.wav"})));
    f.push_back(F("polarity inverted, slow tremolo", "", S({}, {"IN", "OUT.wav", "vol", "-1"}),
                  S({}, {"IN", "OUT.wav", "tremolo", "3", "40"})));
    return f;
  }();
  return families;
}

MadeRecording MakeFamilyRecording(const Family& family, std::size_t strength, int seed,
                                  const std::string& folder, const std::string& tonegen,
                                  const std::string& sox, std::string* error) {
  const FamilyStrength& s = family.strengths[strength];
  const std::string name = "s" + std::to_string(strength) + "-" + std::to_string(seed);
  const auto run = [error](const Words& arguments) {
    const ProgramResult result = RunProgram(arguments);
    if (result.exitCode != 0) {
      *error = arguments[0] + " failed:";
      for (const std::string& a : arguments) *error += " '" + a + "'";
      return false;
    }
    return true;
  };
  const auto makeTones = [&](const std::string& path, Words options) {
    Words arguments = {tonegen,
                       "--repeat",
                       "20",
                       "--gap-bits",
                       "16",
                       "--seed",
                       std::to_string(seed),
                       "--format",
                       family.raw ? "raw" : "wav",
                       "-o",
                       path};
    if (std::find(options.begin(), options.end(), "--bytes") == options.end()) {
      arguments.insert(arguments.end(), {"--bytes", kPayloads[seed % 2 == 1 ? 0 : 1]});
    }
    arguments.insert(arguments.end(), options.begin(), options.end());
    return run(arguments);
  };
  MadeRecording made;
  made.raw = family.raw;
  const std::string tones = folder + "/" + name + (family.raw ? ".raw" : ".wav");
  Words options = family.tonegen;
  options.insert(options.end(), s.tonegen.begin(), s.tonegen.end());
  if (!makeTones(tones, options)) return {};
  std::string second;
  if (!family.other.empty()) {
    second = folder + "/" + name + "-other.wav";
    if (!makeTones(second, family.other)) return {};
  }
  made.path = tones;
  if (!s.sox.empty()) {
    const Words arguments =
        SoxCommand(sox, s.sox, tones, second, folder + "/" + name + "-changed", &made.path);
    if (!run(arguments)) return {};
  }
  if (!s.then.empty()) {
    const std::string first = made.path;
    const Words arguments =
        SoxCommand(sox, s.then, first, tones, folder + "/" + name + "-then", &made.path);
    if (!run(arguments)) return {};
  }
  if (family.keepBytes > 0) {
    std::vector<std::uint8_t> bytes = ReadFile(made.path);
    bytes.resize(std::min(bytes.size(), family.keepBytes));
    WriteFile(made.path, bytes);
  }
  return made;
}

std::string MakeHourWithBursts(const std::string& folder, const std::string& tonegen,
                               const std::string& sox, std::string* error) {
  const std::string burst = folder + "/burst.wav";
  const std::string hiss = folder + "/hiss.wav";
  const std::string hour = folder + "/hour.wav";
  const Words makeBurst = {tonegen, "--repeat", "20",         "--gap-bits", "16", "--lead",
                           "0.5",   "--trail",  "0.5",        "--snr",      "30", "--format",
                           "wav",   "--bytes",  kPayloads[0], "-o",         burst};
  // Ten minutes of hiss at the level of the burst's noise.
  const Words makeHiss = {sox, "-R", "-n",    "-r",  "48000",      "-b",  "16",   "-c",
                          "1", hiss, "synth", "600", "whitenoise", "vol", "0.011"};
  Words concatenate = {sox, "-R"};
  for (int k = 0; k < 6; ++k) concatenate.insert(concatenate.end(), {hiss, burst});
  concatenate.push_back(hour);
  for (const Words& arguments : {makeBurst, makeHiss, concatenate}) {
    if (RunProgram(arguments).exitCode != 0) {
      *error = arguments[0] + " failed";
      return {};
    }
  }
  return hour;
}

std::vector<std::string> SoxCommand(const std::string& sox, const std::vector<std::string>& pattern,
                                    const std::string& in, const std::string& in2,
                                    const std::string& outStem, std::string* out) {
  // Repeatable: SoX's dither is otherwise drawn anew on every run.
  std::vector<std::string> arguments = {sox, "-R"};
  for (const std::string& a : pattern) {
    if (a == "IN") {
      arguments.push_back(in);
    } else if (a == "IN2") {
      arguments.push_back(in2);
    } else if (a.rfind("OUT", 0) == 0) {
      *out = outStem + a.substr(3);
      arguments.push_back(*out);
    } else {
      arguments.push_back(a);
    }
  }
  return arguments;
}

std::vector<std::string> SummaryHintCodes(const std::string& summary) {
  std::vector<std::string> codes;
  const std::size_t hints = summary.find("Hints:\n");
  for (std::size_t at = summary.find("\n  ", hints);
       hints != std::string::npos && at != std::string::npos; at = summary.find("\n  ", at + 1)) {
    codes.push_back(summary.substr(at + 3, summary.find(':', at) - at - 3));
  }
  return codes;
}
