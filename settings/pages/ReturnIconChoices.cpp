/*
 * Turns the identifiers stored under "enabledApps" into the choices of the return icon row:
 * "Default" first, then installed applications sorted by name, then those without a name of their
 * own. Without a snapshot or a list, "Default" is the only choice.
 */
#include "settings/pages/ReturnIconChoices.h"

#include "contract/ValueConversion.h"
#include "platform/ui/ApplicationDirectory.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace settings::pages {

namespace {

// Works byte by byte; the unsigned char matters because tolower is undefined for negative values.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Candidate {
    ReturnIconChoice choice;
    bool named;
    std::string key;  // the name lowered, for the order
};

}  // namespace

std::vector<ReturnIconChoice> returnIconChoices(const std::optional<foundation::PlistDict>& snapshot) {
    std::vector<ReturnIconChoice> choices{{"", "Default"}};
    const foundation::PlistValue* enabled = snapshot ? contract::valueForKey(*snapshot, "enabledApps") : nullptr;
    const foundation::PlistArray* list = enabled ? enabled->array() : nullptr;
    if (!list) return choices;
    // The directory names an application without a display name by its identifier.
    const ui::ApplicationListing::Ptr installed = ui::installedApplications();
    std::vector<Candidate> candidates;
    std::set<std::string> seen;
    for (const foundation::PlistValue& element : *list) {
        const std::string* identifier = element.string();
        // Skips elements that are not text and repeats, so the first occurrence sets an
        // application's place.
        if (!identifier || !seen.insert(*identifier).second) continue;
        const ui::InstalledApplication* app = installed->find(*identifier);
        if (!app) continue;
        const std::string& name = app->displayName;
        // A name equal to the identifier counts as no name.
        const bool named = !name.empty() && name != *identifier;
        candidates.push_back({{*identifier, named ? name : *identifier}, named, lowered(name)});
    }
    // Unnamed candidates compare as equal, so the stable sort keeps their stored order: "Zoo", an
    // unnamed one and "apple" become "apple", "Zoo", the unnamed one.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.named != b.named) return a.named;
        return a.named && a.key < b.key;
    });
    for (Candidate& c : candidates) choices.push_back(std::move(c.choice));
    return choices;
}

}  // namespace settings::pages
