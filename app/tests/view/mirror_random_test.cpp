// That the Qt view mirrors the model: random sequences of user input driven
// into the real main window offscreen as raw Qt input, with every widget
// compared to its model window after each event; then the same sequence
// driven through the headless host, whose model must equal the Qt run's
// after each event and which must end with the same fields, saved values and
// message boxes. A failing sequence is shrunk to the shortest one that still
// fails.
//
// VELLUMBRIX_MIRROR_SEED, _COUNT (sequences), _LENGTH (the longest sequence)
// and _EXCLUDE (event groups and checks left out, comma-separated; empty:
// none) make a longer or narrower run; _ONLY runs one sequence of the seed,
// and _TRACE prints the model after each event of the Qt run. _PART=K/N runs
// the K-th of N parts of the sequences (those whose index leaves K-1 divided
// by N), so that the parts of one run can go side by side.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "mirror_events.h"
#include "mirror_sides.h"
#include "platform/codepage.h"
#include "platform/headless.h"
#include "platform/qt/qt_view.h"
#include "platform/view.h"
#include "text/cp932.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace mirror {
namespace {

using platform::HWND;
using platform::UINT;
using platform::WindowKind;

// What a run leaves out unless VELLUMBRIX_MIRROR_EXCLUDE says otherwise:
// nothing. For looking into a difference, a run can leave out an event group
// ("minimize": minimising and restoring; "listaway": the system menu and the
// about box while a list is open) or the check of an open list's
// highlighted item ("highlight").
constexpr const char* kExcludedByDefault = "";

// ---- Runs, differences, shrinking ---------------------------------------------------

std::string Join(const std::vector<std::int32_t>& values) {
  std::string out;
  for (std::int32_t v : values) {
    out += (out.empty() ? "" : ",") + std::to_string(v);
  }
  return out;
}

std::string Join(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) {
    out += "\"" + t + "\" ";
  }
  return out;
}

std::vector<std::int32_t> SavedList(const ui::CSavedValues& values) {
  const ui::SavedValueList list = ui::SavedValueListOf(values);
  return {list.begin(), list.end()};
}

// The first difference a sequence shows; empty when none.
std::string DifferenceOf(const std::vector<Event>& events, const std::set<std::string>& excluded,
                         std::size_t* taken = nullptr) {
  const Outcome qt = RunQt(events, excluded);
  if (taken != nullptr) {
    *taken = qt.taken;
  }
  if (!qt.error.empty()) {
    return "the Qt run failed: " + qt.error;
  }
  if (!qt.mirror.empty()) {
    return "after event " + std::to_string(qt.mirror_event) + ": " + qt.mirror;
  }
  const Outcome headless = RunHeadless(events, excluded, qt.fits);
  if (!headless.error.empty()) {
    return "the headless run failed: " + headless.error;
  }
  // The first event after which the two hosts' models differ.
  for (std::size_t i = 0; i < std::min(qt.states.size(), headless.states.size()); ++i) {
    if (qt.states[i] != headless.states[i]) {
      return "after event " + std::to_string(qt.states[i].first) +
             " (headless: " + std::to_string(headless.states[i].first) +
             ") the models differ:\n    Qt       " + qt.states[i].second + "\n    headless " +
             headless.states[i].second;
    }
  }
  if (qt.fields != headless.fields) {
    return "fields (audio,video,size,minutes,seconds,hosei,per): Qt " + Join(qt.fields) +
           ", headless " + Join(headless.fields);
  }
  if (qt.time_text != headless.time_text) {
    return "time text: Qt " + qt.time_text + ", headless " + headless.time_text;
  }
  if (!(qt.saved == headless.saved)) {
    return "saved values: Qt " + Join(SavedList(qt.saved)) + ", headless " +
           Join(SavedList(headless.saved));
  }
  if (qt.boxes != headless.boxes) {
    return "message boxes: Qt " + Join(qt.boxes) + ", headless " + Join(headless.boxes);
  }
  return {};
}

// The shortest prefix that still differs, then with every event left out
// that it can do without.
std::vector<Event> Shrink(std::vector<Event> events, const std::set<std::string>& excluded) {
  for (std::size_t length = 1; length < events.size(); ++length) {
    std::vector<Event> prefix(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(length));
    if (!DifferenceOf(prefix, excluded).empty()) {
      events = prefix;
      break;
    }
  }
  for (std::size_t i = 0; i < events.size() && events.size() > 1;) {
    std::vector<Event> without = events;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    if (!DifferenceOf(without, excluded).empty()) {
      events = without;
    } else {
      ++i;
    }
  }
  return events;
}

std::string Print(const std::vector<Event>& events) {
  std::string out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    out += "  " + std::to_string(i) + ": " + Describe(events[i]) + "\n";
  }
  return out;
}

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
  const QByteArray value = qgetenv(name);
  return value.isEmpty() ? fallback : value.toULongLong();
}

std::set<std::string> Excluded() {
  const QByteArray list = qEnvironmentVariableIsSet("VELLUMBRIX_MIRROR_EXCLUDE")
                              ? qgetenv("VELLUMBRIX_MIRROR_EXCLUDE")
                              : QByteArray(kExcludedByDefault);
  std::set<std::string> groups;
  for (const QByteArray& group : list.split(',')) {
    if (!group.trimmed().isEmpty()) {
      groups.insert(group.trimmed().toStdString());
    }
  }
  return groups;
}

TEST(MirrorRandom, EveryWidgetEqualsItsWindowAndBothHostsEndAlike) {
  const std::uint64_t seed = Setting("VELLUMBRIX_MIRROR_SEED", 20261220);
  const std::uint64_t count = Setting("VELLUMBRIX_MIRROR_COUNT", 3000);
  const int length = static_cast<int>(Setting("VELLUMBRIX_MIRROR_LENGTH", 30));
  const bool only = qEnvironmentVariableIsSet("VELLUMBRIX_MIRROR_ONLY");
  const std::uint64_t first = only ? Setting("VELLUMBRIX_MIRROR_ONLY", 0) : 0;
  const std::uint64_t last = only ? first + 1 : count;
  std::uint64_t part = 0;
  std::uint64_t parts = 1;
  if (!only && qEnvironmentVariableIsSet("VELLUMBRIX_MIRROR_PART")) {
    const QList<QByteArray> split = qgetenv("VELLUMBRIX_MIRROR_PART").split('/');
    bool known = split.size() == 2;
    part = known ? split[0].toULongLong(&known) : 0;
    parts = known ? split[1].toULongLong(&known) : 0;
    ASSERT_TRUE(known && part >= 1 && part <= parts)
        << "VELLUMBRIX_MIRROR_PART is K/N, with K from 1 to N: "
        << qgetenv("VELLUMBRIX_MIRROR_PART").constData();
    --part;
  }
  const std::set<std::string> excluded = Excluded();
  std::uint64_t events = 0;
  QElapsedTimer clock;
  clock.start();
  std::uint64_t run = 0;
  for (std::uint64_t index = first + part; index < last; index += parts) {
    ++run;
    Generator generator(seed * 1000003U + index, excluded);
    const std::vector<Event> sequence = generator.Sequence(length);
    std::size_t taken = 0;
    const std::string difference = DifferenceOf(sequence, excluded, &taken);
    events += taken;
    if (!difference.empty()) {
      const std::vector<Event> shortest = Shrink(sequence, excluded);
      ADD_FAILURE() << "seed " << seed << ", sequence " << index << " (of " << sequence.size()
                    << " events): " << difference << "\nshortest failing sequence:\n"
                    << Print(shortest) << "its difference: " << DifferenceOf(shortest, excluded);
      return;
    }
  }
  // Events counts the events applied (a sequence's events after the main
  // window ended are not).
  std::printf("mirror: seed %llu, %llu sequences, %llu events, %.1f s\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(run),
              static_cast<unsigned long long>(events), static_cast<double>(clock.elapsed()) / 1000);
}

}  // namespace
}  // namespace mirror

namespace {

// The offscreen platform's notes on what it cannot do (raise a window, grab
// the keyboard for a popup) would drown the output.
void Quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) {
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(Quiet);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication qt(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
