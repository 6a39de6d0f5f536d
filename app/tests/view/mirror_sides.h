// The two sides of the mirror test: one sequence of events run through the
// headless host as the model's user actions, and through the Qt view as raw
// Qt input.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "mirror_events.h"
#include "mirror_model.h"

namespace mirror {

// Runs `events` through the headless host, answering whether a text fits a
// field as the Qt run did (`fits`, in order).
Outcome RunHeadless(const std::vector<Event>& events, const std::set<std::string>& excluded,
                    std::vector<bool> fits);

// Runs `events` through the Qt view offscreen, comparing every widget to its
// model window after each event.
Outcome RunQt(const std::vector<Event>& events, const std::set<std::string>& excluded);

}  // namespace mirror
