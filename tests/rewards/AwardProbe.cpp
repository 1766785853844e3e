/*
 * Publishes the component's fields and its Begin operation by name, then turns the fields into the
 * variant and stage that both CheckConfiguration and Begin hand to StarAward.
 */
#include "AwardProbe.hpp"

namespace taman {

void AwardProbe::Describe(TypeBuilder<AwardProbe>& t) {
  t.Field("variant", &AwardProbe::variant);
  t.Field("panelGameOver", &AwardProbe::panelGameOver);
  t.Field("star", &AwardProbe::star);
  t.Field("clipCompliment", &AwardProbe::clipCompliment);
  t.Field("clipClap", &AwardProbe::clipClap);
  t.Field("clipStar", &AwardProbe::clipStar);
  t.Operation("Begin", &AwardProbe::Begin);
}
TAMAN_REGISTER_COMPONENT(AwardProbe);

StarAward::Variant AwardProbe::Chosen() const {
  if (variant == "line") return StarAward::LineMatching();
  if (variant == "symbol") return StarAward::LineMatching(2);
  if (variant == "letters") return StarAward::LetterCollection();
  // Any text other than the three above, the default "quiz" included, gives the quiz award.
  return StarAward::Quiz();
}

StarAward::Stage AwardProbe::Stage() const {
  return {.panel = panelGameOver,
          .stars = star,
          .compliments = clipCompliment,
          .panelClip = clipClap,
          .starClips = clipStar};
}

std::string AwardProbe::CheckConfiguration() const {
  return StarAward::CheckStage(Chosen(), Stage());
}

// The variant and stage are built anew here, so a variant set after loading still counts.
void AwardProbe::Begin(int totalStar) { StarAward::Start(*this, Chosen(), Stage(), totalStar); }

}  // namespace taman
