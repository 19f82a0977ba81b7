// What the windows show stays readable and in place: help sentences wrap or fit
// in every help line, and the simulation window keeps its layout whatever
// simulation is chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "editors/system/frmSetup_PrintHeader.h"
#include "editors/system/frmSetup_SignOnMessage.h"
#include "link/frmSetup_PC_Comm.h"
#include "main/frmMain.h"
#include "main/frmSimulate.h"
#include "platform/reset.h"
#include "setup/models.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "translation/frmTranslation.h"
#include "translation/frmgoto.h"
#include "translation/frmsearch.h"

namespace {

// Every sentence that hovering the window's controls brings up fits its help line.
void expectHelpFits(QWidget* window, QLabel* help) {
    // Showing the window and processing events first lets layouts run, so label geometry is final
    // before it is measured.
    window->show();
    QApplication::processEvents();
    int sentences = 0;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // A synthetic move at (2, 2) inside each child is sent with its global position mapped, as
        // a real hover would be.
        const QPointF at(2, 2);
        QMouseEvent move(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &move);
        const QString text = help->text();
        // An empty help line is neither measured nor counted.
        if (text.isEmpty()) continue;
        ++sentences;
        // The room is the contents rect shrunk by the margin on all sides and by the indent on the
        // left. For example, margin 2 and indent 4 on a 200×40 rect leave width 192 and height 36.
        const QRect room = help->contentsRect().adjusted(help->margin() + help->indent(), help->margin(),
                                                         -help->margin(), -help->margin());
        const QFontMetrics fm(help->font());
        // With word wrap, boundingRect gives the height that the wrapped text needs at the room's
        // width. Wrapping labels are judged by that height, non-wrapping ones by their single-line
        // advance.
        const QRect need = fm.boundingRect(room, Qt::TextWordWrap | int(help->alignment()), text);
        if (help->wordWrap())
            EXPECT_LE(need.height(), room.height()) << window->objectName().toStdString() << ": " << text.toStdString();
        else
            EXPECT_LE(fm.horizontalAdvance(text), room.width())
                << window->objectName().toStdString() << ": " << text.toStdString();
    }
    // At least three sentences are required, so that a window whose hover help never appears fails
    // instead of passing with nothing checked.
    EXPECT_GT(sentences, 2) << window->objectName().toStdString();
}

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        plat::resetAllState();
        // The model is chosen before any window is built so that the model-dependent texts are
        // fixed.
        SelectInstrumentModel(2);
    }
    void TearDown() override { plat::resetAllState(); }
    FakeUi ui;
};

TEST_F(WindowLayout, HelpSentencesFitEveryHelpLine) {
    frmMain main;
    main.RefreshMenus();
    // Each of the four tab pages is made current in turn before the hover sweep.
    for (int page = 0; page < 4; ++page) {
        main.tabMain->setCurrentIndex(page);
        expectHelpFits(&main, main.pnlMiniHelp);
    }
    frmSetup_PC_Comm pc;
    expectHelpFits(&pc, pc.pnlMiniHelp);
    frmSimulate sim(&main);
    expectHelpFits(&sim, sim.pnlMiniHelp);
    frmSetup_PrintHeader header(&main);
    // These two windows are reached by object name because their help label is looked up rather
    // than used as a member.
    expectHelpFits(&header, header.findChild<QLabel*>("pnlMiniHelp"));
    frmSetup_SignOnMessage signOn(&main);
    expectHelpFits(&signOn, signOn.findChild<QLabel*>("pnlMiniHelp"));
    frmTranslation translation(&main);
    expectHelpFits(&translation, translation.pnlMiniHelp);
    frmsearch search(&main);
    expectHelpFits(&search, search.pnlMiniHelp);
    frmgoto go(&main);
    expectHelpFits(&go, go.pnlMiniHelp);
}

TEST_F(WindowLayout, SimulationWindowKeepsItsLayoutWhateverIsChosen) {
    frmMain main;
    frmSimulate sim(&main);
    sim.show();
    QApplication::processEvents();
    // Records the window rect and six key controls' geometry, so any later shift or resize shows
    // up as a difference.
    auto places = [&sim] {
        std::vector<QRect> r{sim.rect()};
        for (QWidget* c : {static_cast<QWidget*>(sim.cmdStart), static_cast<QWidget*>(sim.cmdStop),
                           static_cast<QWidget*>(sim.cmdClose), static_cast<QWidget*>(sim.pnlMiniHelp),
                           static_cast<QWidget*>(sim.pnlSimStatus), static_cast<QWidget*>(sim.pnlSimChoice)})
            r.push_back(c->geometry());
        return r;
    };
    const auto atLoad = places();
    // The order 1, 2, 0, 2 visits every type and switches both into and out of type 0.
    for (int type : {1, 2, 0, 2}) {
        sim.optSimType[type]->click();
        QApplication::processEvents();
        EXPECT_EQ(places(), atLoad) << "simulation " << type;
        // The parameters sit where the other group sat.
        QWidget* shown = type == 0 ? static_cast<QWidget*>(sim.pnlFreqParam) : sim.pnlCurrentParam;
        QWidget* other = type == 0 ? static_cast<QWidget*>(sim.pnlCurrentParam) : sim.pnlFreqParam;
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(other->isVisible());
        EXPECT_EQ(shown->pos(), other->pos());
    }
    // A long help sentence does not widen the window either.
    sim.pnlMiniHelp->setText("Stop all simulations and exit screen, and a good deal more words than that");
    QApplication::processEvents();
    EXPECT_EQ(places(), atLoad);
}

} // namespace
