#include <algorithm>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const std::vector<std::string>& warnings = scene.d.soxWarnings;
  // SoX's own effects warn of the samples they clip ("rate clipped 2
  // samples; decrease volume?"): no damage of the file.
  const auto damage = std::find_if(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find("decrease volume?") == std::string::npos;
  });
  if (damage == warnings.end()) return std::nullopt;
  return Hint{"",
              "SoX warned \"" + *damage +
                  Format("\", so the file is damaged or cut short and only the %.2f s that SoX "
                         "could read were analysed; get a whole copy of the recording.",
                         scene.d.durationS),
              scene.d.durationS, scene.d.durationS, "damaged file"};
}

}  // namespace

extern const Cause kDamagedFile;
const Cause kDamagedFile{"damaged_file", Find, nullptr, false, true, true, true};
