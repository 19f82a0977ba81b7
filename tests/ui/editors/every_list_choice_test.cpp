// Every list of every setup dialog, on every model's standard template: each
// choice a list offers, picked and confirmed with OK, is what the setup keeps
// (opening the dialog again shows it chosen, without a message, and a second
// OK changes nothing), or the dialog stayed open and said why not. Lists are pick-list grids, combo boxes, list boxes and option
// buttons; an entry without a text is never offered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <functional>
#include <memory>
#include <sstream>

#include "editors/inputs/frmSetup_10InputFluids.h"
#include "editors/inputs/frmSetup_InputComp.h"
#include "editors/inputs/frmSetup_InputFlow.h"
#include "editors/system/frmModemSetup.h"
#include "editors/system/frmSetupNetworkCard.h"
#include "editors/system/frmSetup_Admin.h"
#include "editors/system/frmSetup_Comm.h"
#include "editors/system/frmSetup_Indicators.h"
#include "editors/system/frmSetup_OutputCurrent.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/frmSetup_PRELabels.h"
#include "editors/system/frmSetup_Print.h"
#include "editors/system/frmSetup_PrintHeader.h"
#include "editors/system/frmSetup_Relay.h"
#include "editors/system/frmSetup_SignOnMessage.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "editors/system/frmSetup_SystemParams.h"
#include "editors/system/frmSetup_SystemUnits.h"
#include "editors/system/frmTimeClock.h"
#include "kit/listfill.h"
#include "platform/text.h"
#include "setup/check_setup.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "support/editor_window.h"

namespace {

using Opener = std::function<std::unique_ptr<SetupDialog>()>;

struct DialogCase {
    const char* name;
    Opener open;
    // How many of the dialog's channels (gChannelIndex 0, 1, ...) the main
    // window opens on a model.
    int (*channels)(int model);
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

int one(int) { return 1; }
bool zr1(int model) { return model == 1 || model == 3 || model == 5; }
int relays(int model) { return zr1(model) ? 4 : 3; }
int currentOutputs(int model) { return zr1(model) ? 1 : 2; }
int compInputs(int model) { return model == 1 || model == 5 ? 1 : 2; }

// One choice: a list (or option button, row 0) and the row picked in it.
struct Pick {
    QString list;
    int row;
};

// Lists whose choice changes what the dialog's other lists offer: each of
// their rows is tried with every row the others then offer. A lead that only
// shows another list stores nothing; it is picked again on reopening before
// that list is read back.
struct Lead {
    const char* list;
    bool stores;
};
const Lead kLeads[] = {
    {"ParamList", false},     // system parameters: which value list shows
    {"Unit", false},          // units: which quantity's units show
    {"RelayFunction", true},  // relay: the modes follow the function
    {"FlowmeterType", true},  // flow input: the signals follow the meter
};

const Lead* leadOf(const QString& name) {
    for (const Lead& l : kLeads)
        if (name == l.list) return &l;
    return nullptr;
}

bool isList(const QWidget* w) {
    return qobject_cast<const GridList*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QListWidget*>(w) || qobject_cast<const QRadioButton*>(w);
}

// The rows a person can choose now; a row without a text counts, so that an
// empty entry shows up as a fault.
std::vector<int> offeredRows(const QWidget* dialog, QWidget* w) {
    std::vector<int> rows;
    if (!w->isVisibleTo(dialog) || !w->isEnabled()) return rows;
    if (auto* g = qobject_cast<GridList*>(w)) {
        for (int r = 0; r < g->rows(); ++r)
            if (g->isRowVisible(r)) rows.push_back(r);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const auto* model = qobject_cast<const QStandardItemModel*>(c->model());
        for (int r = 0; r < c->count(); ++r)
            if (!model || !model->item(r) || model->item(r)->isEnabled()) rows.push_back(r);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int r = 0; r < l->count(); ++r)
            if (!l->item(r)->isHidden() && (l->item(r)->flags() & Qt::ItemIsEnabled)) rows.push_back(r);
    } else if (qobject_cast<QRadioButton*>(w)) {
        rows.push_back(0);
    }
    return rows;
}

QString rowText(QWidget* w, int row) {
    if (auto* g = qobject_cast<GridList*>(w)) return g->rowText(row);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->itemText(row);
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->item(row)->text();
    if (auto* o = qobject_cast<QRadioButton*>(w)) return o->text();
    return {};
}

// The row shown as chosen; an option button gives 0 when it is chosen.
int chosenRow(QWidget* w) {
    if (auto* g = qobject_cast<GridList*>(w)) return g->row();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
    if (auto* o = qobject_cast<QRadioButton*>(w)) return o->isChecked() ? 0 : -1;
    return -2;
}

// Picks the row as a person does: a click (a combo box's choice).
void pick(QWidget* w, int row) {
    if (auto* g = qobject_cast<GridList*>(w)) {
        clickGridRow(g, row);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(row);
        emit c->activated(row);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    } else if (auto* o = qobject_cast<QRadioButton*>(w)) {
        o->click();
    }
    QApplication::processEvents();
}

std::vector<QWidget*> lists(const QWidget* dialog) {
    std::vector<QWidget*> found;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (isList(w) && !w->objectName().isEmpty()) found.push_back(w);
    return found;
}

std::string describe(const std::vector<Pick>& picks, const std::vector<QString>& texts) {
    std::ostringstream out;
    for (std::size_t i = 0; i < picks.size(); ++i)
        out << (i ? " then " : "") << picks[i].list.toStdString() << " row " << picks[i].row << " \""
            << texts[i].toStdString() << "\"";
    return out.str();
}

// The flow equation decides most of what the lists offer: each model runs on
// its standard template's equation (-1) and on others its family takes.
constexpr int kTemplateEquation = -1;

class EveryListChoice : public EditorWindowTest,
                        public ::testing::WithParamInterface<std::tuple<DialogCase, int, int>> {
protected:
    std::unique_ptr<SetupDialog> fresh(const DialogCase& c, int channel) {
        startModel(model(), "", true);
        if (equation() != kTemplateEquation) {
            gSetup.gFlowEquation = std::to_string(equation());
            CheckSetup();
            ClearSetupChanged();
            ui.boxes.clear();
        }
        gChannelIndex = static_cast<int16_t>(channel);
        return c.open();
    }
    int model() const { return std::get<1>(GetParam()); }
    int equation() const { return std::get<2>(GetParam()); }

    // The picks to try: every offered row of every list as the dialog opens,
    // and every row of each lead with every row the others offer after it.
    std::vector<std::vector<Pick>> choices(const DialogCase& c, int channel) {
        std::vector<std::vector<Pick>> found;
        std::vector<Pick> leads;
        {
            auto d = fresh(c, channel);
            if (!d) return found;
            for (QWidget* w : lists(d.get())) {
                for (int r : offeredRows(d.get(), w)) {
                    if (leadOf(w->objectName())) leads.push_back({w->objectName(), r});
                    else found.push_back({{w->objectName(), r}});
                }
            }
        }
        for (const Pick& lead : leads) {
            if (leadOf(lead.list)->stores) found.push_back({lead});
            auto d = fresh(c, channel);
            pick(findControl(d.get(), lead.list), lead.row);
            for (QWidget* w : lists(d.get()))
                if (!leadOf(w->objectName()))
                    for (int r : offeredRows(d.get(), w)) found.push_back({lead, {w->objectName(), r}});
        }
        return found;
    }

    void tryChoice(const DialogCase& c, int channel, const std::vector<Pick>& picks) {
        auto d = fresh(c, channel);
        ASSERT_NE(d, nullptr);
        std::vector<QString> texts;
        for (const Pick& p : picks) {
            QWidget* w = findControl(d.get(), p.list);
            texts.push_back(rowText(w, p.row));
            pick(w, p.row);
        }
        const std::string what = std::string(c.name) + " model " + std::to_string(model()) + " channel " +
                                 std::to_string(channel) + ": " + describe(picks, texts);
        for (const QString& t : texts) EXPECT_FALSE(t.trimmed().isEmpty()) << what << ": an entry without a text";
        ui.boxes.clear();
        d->acceptClick();
        QApplication::processEvents();
        if (d->isVisible()) {
            EXPECT_FALSE(ui.boxes.empty()) << what << ": OK kept the dialog open without a word";
            return;
        }
        d.reset();
        const auto told = ui.texts();
        const SetupRecord afterFirst = gSetup;
        ui.boxes.clear();
        auto again = c.open();
        ASSERT_NE(again, nullptr) << what;
        // What the dialog's own OK stored is no stored value it cannot show.
        for (const auto& t : ui.texts()) ADD_FAILURE() << what << ": reopens with a message: " << t;
        for (std::size_t i = 0; i < picks.size(); ++i) {
            const Pick& p = picks[i];
            QWidget* w = findControl(again.get(), p.list);
            const Lead* lead = leadOf(p.list);
            if (lead && !lead->stores) {
                pick(w, p.row);
                continue;
            }
            std::string messages;
            for (const auto& t : told) messages += "\n  told: " + t;
            EXPECT_EQ(chosenRow(w), p.row) << what << ": " << p.list.toStdString() << " reopens with row "
                                           << chosenRow(w) << " \"" << rowText(w, chosenRow(w)).toStdString()
                                           << "\"" << messages;
        }
        ui.boxes.clear();
        again->acceptClick();
        QApplication::processEvents();
        EXPECT_TRUE(gSetup == afterFirst) << what << ": a second OK changed the setup";
    }
};

TEST_P(EveryListChoice, AChoiceOfferedIsTheChoiceStored) {
    const DialogCase& c = std::get<0>(GetParam());
    gModelNumber = static_cast<int16_t>(model());
    if (equation() != kTemplateEquation && !FlowEquationKept(equation()))
        GTEST_SKIP() << "model " << model() << " has no equation " << equation();
    for (int channel = 0; channel < c.channels(model()); ++channel)
        for (const auto& picks : choices(c, channel)) tryChoice(c, channel, picks);
}

// Builds the dialog, runs its Load and shows it active, as openDialog does.
template <class D>
Opener opener() {
    return []() -> std::unique_ptr<SetupDialog> {
        auto d = std::make_unique<D>();
        if (!d->load()) return nullptr;
        d->show();
        QApplication::setActiveWindow(d.get());
        d->activateWindow();
        QApplication::processEvents();
        return d;
    };
}

const DialogCase kDialogs[] = {
    {"SystemParams", opener<frmSetup_SystemParams>(), one},
    {"SystemDisplay", opener<frmSetup_SystemDisplay>(), one},
    {"SystemUnits", opener<frmSetup_SystemUnits>(), one},
    {"Admin", opener<frmSetup_Admin>(), one},
    {"Comm", opener<frmSetup_Comm>(), one},
    {"Indicators", opener<frmSetup_Indicators>(), one},
    {"OutputCurrent", opener<frmSetup_OutputCurrent>(), currentOutputs},
    {"OutputPulse", opener<frmSetup_OutputPulse>(), one},
    {"PRELabels", opener<frmSetup_PRELabels>(), one},
    {"Print", opener<frmSetup_Print>(), one},
    {"PrintHeader", opener<frmSetup_PrintHeader>(), one},
    {"Relay", opener<frmSetup_Relay>(), relays},
    {"SignOnMessage", opener<frmSetup_SignOnMessage>(), one},
    {"TimeClock", opener<frmTimeClock>(), one},
    {"ModemSetup", opener<frmModemSetup>(), one},
    {"NetworkCard", opener<frmSetupNetworkCard>(), one},
    {"Fluids", opener<frmSetup_10InputFluids>(), one},
    {"InputComp", opener<frmSetup_InputComp>(), compInputs},
    {"InputFlow", opener<frmSetup_InputFlow>(), one},
};

INSTANTIATE_TEST_SUITE_P(DialogsAndModels, EveryListChoice,
                         ::testing::Combine(::testing::ValuesIn(kDialogs), ::testing::Range(1, 6),
                                            ::testing::Values(kTemplateEquation, 1, 4, 5, 8, 11, 14)),
                         [](const auto& info) {
                             const int eq = std::get<2>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_model" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (eq == kTemplateEquation ? std::string() : "_equation" + std::to_string(eq));
                         });

// An edit in one dialog that makes the check change a choice made in another
// is named, with what the choice now is, when the edit's OK runs the check.
using ChoiceChangedElsewhere = EditorWindowTest;

TEST_F(ChoiceChangedElsewhere, IsNamedWithWhatItNowIs) {
    startModel(2);
    gSetup.gFlowEquation = "0";  // steam mass
    gSetup.gRelay[0].Function = " 5";  // "Mass Flow Alarm"
    CheckSetup();
    ASSERT_EQ(gSetup.gRelay[0].Function, " 5");
    auto d = opener<frmSetup_SystemParams>()();
    ASSERT_NE(d, nullptr);
    auto* values = static_cast<frmSetup_SystemParams*>(d.get())->Values;
    pick(values, 4);  // "Gas Corrected Volume": no mass flow to watch
    ui.boxes.clear();
    d->acceptClick();
    EXPECT_EQ(gSetup.gFlowEquation, "4");
    EXPECT_EQ(gSetup.gRelay[0].Function, "6");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("Relay 1 assignment: Corr Vol Flow Alarm"), std::string::npos)
        << ui.boxes[0].text;
}

// Choosing a batcher gives relays 1 and 2 their batch functions, which take
// the low alarm only: the check moves each relay's mode along and says so,
// and both relays then open without a message, a first and a second OK
// storing the same.
TEST_F(ChoiceChangedElsewhere, ABatcherMovesTheRelayModesAlongAndTheRelaysOpenQuietly) {
    for (int model : {1, 3, 5}) {
        SCOPED_TRACE("model " + std::to_string(model));
        startModel(model);
        ASSERT_EQ(fnVal(gSetup.gInstrument), 0) << "a rate/totalizer";
        auto params = opener<frmSetup_SystemParams>()();
        ASSERT_NE(params, nullptr);
        pick(static_cast<frmSetup_SystemParams*>(params.get())->optInstrument[1], 0);  // a batcher
        ui.boxes.clear();
        params->acceptClick();
        params.reset();
        ASSERT_EQ(ui.boxes.size(), 1u);
        for (const char* line : {"    Relay 1 assignment: Preset\r\n", "    Relay 1 mode: Lo Alarm, Follow\r\n",
                                 "    Relay 2 assignment: Prewarn\r\n", "    Relay 2 mode: Lo Alarm, Follow\r\n"})
            EXPECT_NE(ui.boxes[0].text.find(line), std::string::npos) << line << " in\n" << ui.boxes[0].text;
        for (int relay : {0, 1}) {
            SCOPED_TRACE("relay " + std::to_string(relay + 1));
            EXPECT_EQ(gSetup.gRelay[std::size_t(relay)].Mode, "1");
            gChannelIndex = int16_t(relay);
            SetupRecord afterFirst;
            for (int opening = 1; opening <= 2; ++opening) {
                ui.boxes.clear();
                auto d = opener<frmSetup_Relay>()();
                ASSERT_NE(d, nullptr);
                for (const auto& t : ui.texts()) ADD_FAILURE() << "opening " << opening << ": " << t;
                d->acceptClick();
                EXPECT_TRUE(ui.boxes.empty()) << "OK " << opening;
                EXPECT_EQ(fnVal(gSetup.gRelay[std::size_t(relay)].Mode), 1);
                if (opening == 2) {
                    EXPECT_TRUE(gSetup == afterFirst) << "the second OK changed the setup";
                }
                afterFirst = gSetup;
            }
        }
    }
}

// Control inputs are named by the captions of their dialog's options, as
// relays are by their list's entries.
TEST_F(ChoiceChangedElsewhere, ControlInputsAreNamedByTheirCaptions) {
    startModel(3);
    gSetup.gInstrument = "0";  // a rate/totalizer
    gSetup.gCtrlInput[0] = 1;    // "Inhibit totalization"
    gSetup.gCtrlInput[1] = 2;    // "Reset total"
    gSetup.gCtrlInput[2] = 3;    // "Print"
    CheckSetup();
    ASSERT_EQ(gSetup.gCtrlInput[0], 1);
    ASSERT_EQ(gSetup.gCtrlInput[1], 2);
    auto d = opener<frmSetup_SystemParams>()();
    ASSERT_NE(d, nullptr);
    pick(static_cast<frmSetup_SystemParams*>(d.get())->optInstrument[1], 0);  // a batcher
    ui.boxes.clear();
    d->acceptClick();
    EXPECT_EQ(gSetup.gCtrlInput[0], 5);
    EXPECT_EQ(gSetup.gCtrlInput[1], 7);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Check Setup");
    for (const char* line : {"    Control Input 1: Start\r\n", "    Control Input 2: Stop\r\n"})
        EXPECT_NE(ui.boxes[0].text.find(line), std::string::npos) << line << " in\n" << ui.boxes[0].text;
}

} // namespace
