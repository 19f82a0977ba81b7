// After a model change every page and menu looks as after a fresh start with
// the new model: for every ordered pair of the five models.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "main/frmMain.h"
#include "main/frmSelectModel.h"
#include "model_window.h"
#include "platform/reset.h"
#include "setup/state.h"
#include "support/fake_ui.h"

namespace {

// What a person sees of one control or menu entry.
struct Look {
    bool visible = false, enabled = false;
    QString text;
    bool operator==(const Look& o) const { return visible == o.visible && enabled == o.enabled && text == o.text; }
};

QString describe(const Look& l) {
    return QString("%1 %2 \"%3\"").arg(l.visible ? "shown" : "hidden", l.enabled ? "enabled" : "disabled", l.text);
}

class ModelSwitch : public ::testing::Test {
protected:
    void SetUp() override { frmMain::SelectAndLoadTemplateHook = [] {}; }
    void TearDown() override {
        w.reset();
        frmMain::SelectAndLoadTemplateHook = nullptr;
        setProgramFolder(".");
        plat::resetAllState();
    }

    // The program as it starts with the shipped files, the model chosen in the model window.
    void start(int model) {
        w.reset();
        plat::resetAllState();
        setProgramFolder(FLOWSETUP_BIN_DIR);
        w = std::make_unique<frmMain>();
        w->Form_Load();
        gDirFilePath = FLOWSETUP_BIN_DIR;
        choose(model);
        w->SelectModelAndTemplate();
        visitPages();
    }
    void choose(int model) {
        answerModelWindow(*w, model);
    }
    // Each page is arranged when it is selected, as a person goes through them.
    void visitPages() {
        for (int page : {1, 2, 3, 0}) w->tabMain->setCurrentIndex(page);
    }
    QMap<QString, Look> looks() const {
        QMap<QString, Look> m;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->objectName().isEmpty()) continue;
            m[c->objectName()] = {!c->isHidden(), !c->testAttribute(Qt::WA_ForceDisabled),
                                  c->property("text").toString()};
        }
        for (QAction* a : w->findChildren<QAction*>()) {
            if (a->objectName().isEmpty()) continue;
            m[a->objectName()] = {a->isVisible(), a->isEnabled(), a->text()};
        }
        return m;
    }

    FakeUi ui;
    std::unique_ptr<frmMain> w;
};

TEST_F(ModelSwitch, EveryModelChangeLooksLikeAFreshStart) {
    for (int to = 1; to <= 5; ++to) {
        start(to);
        const QMap<QString, Look> fresh = looks();
        for (int from = 1; from <= 5; ++from) {
            if (from == to) continue;
            start(from);
            choose(to);
            w->cmdSelectModel_Click();
            ASSERT_EQ(gModelNumber, to);
            visitPages();
            const QMap<QString, Look> switched = looks();
            for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it)
                EXPECT_TRUE(switched.value(it.key()) == it.value())
                    << "model " << from << " -> " << to << ": " << it.key().toStdString() << " is "
                    << describe(switched.value(it.key())).toStdString() << ", after a fresh start "
                    << describe(it.value()).toStdString();
        }
    }
}

} // namespace
