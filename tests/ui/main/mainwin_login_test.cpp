// Supervisor login: which entries are accepted, and what the login button does
// with the dialog, the captions and the protected controls.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "main/frmLogin.h"
#include "mainwin_fixture.h"

namespace {

using Login = MainWindowTest;

TEST_F(Login, EntriesAcceptedByServiceCodeOrSupervisorNumber) {
    struct Row { const char* service; int code; const char* entry; bool accepted; };
    const Row rows[] = {
        {"ab12", 6752, "ab12", true},          // the setup's code, exactly
        {"ab12", 6752, "AB12", false},         // case counts
        {"0123", 6752, "00123", false},        // text, not number, against the service code
        {"", 6752, "6752", true},              // the supervisor number ...
        {"", 6752, "006752.00", true},         // ... whatever zeros it carries
        {"", 6752, "6753", false},
        {"", 6752, "", false},                 // an empty entry never
        {"", 0, "", false},
        {"", 0, "0", false},                   // no supervisor number set: none matches
        {"", 0, "-", false},
    };
    for (const Row& r : rows) {
        gSetup.gServiceCode = r.service;
        gSupervisorCode = static_cast<int16_t>(r.code);
        EXPECT_EQ(fnSupervisorCodeAccepted(r.entry), r.accepted) << '"' << r.entry << '"';
    }
}

// Presses the login button, the dialog answered by `answer` once it is up.
void loginWith(frmMain& f, const std::function<void(frmLogin&)>& answer) {
    QTimer::singleShot(0, &f, [answer] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<frmLogin*>(top); dialog && dialog->isVisible()) answer(*dialog);
    });
    f.cmdLogin_Click();
}

TEST_F(Login, AcceptedCodeUnlocksAndLogoutLocksAgain) {
    frmMain& f = open(1);
    select(3);
    ASSERT_FALSE(f.cmdTools_CreateSignon->isEnabled());
    loginWith(f, [](frmLogin& d) {
        QTest::keyClicks(d.fpLoginCode, "67x52");   // the stray letter is dropped
        d.SystemInputOK->click();
    });
    EXPECT_EQ(gSupervisorMode, -1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Supervisor mode enabled !");
    EXPECT_EQ(ui.boxes[0].style, vbInformation);
    EXPECT_EQ(f.cmdLogin->text(), "&Logout");
    EXPECT_EQ(f.mnuLogin->text(), "&Logout");
    EXPECT_TRUE(f.cmdTools_CreateSignon->isEnabled());   // the selected page follows at once
    EXPECT_TRUE(f.mnuToolsSignon->isEnabled());

    f.mnuLogin->trigger();   // logging out asks for nothing
    EXPECT_EQ(gSupervisorMode, 0);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Supervisor mode cancelled !");
    EXPECT_EQ(f.cmdLogin->text(), "&Login");
    EXPECT_FALSE(f.cmdTools_CreateSignon->isEnabled());
}

TEST_F(Login, WrongCodeOrClosedDialogLeavesSupervisorModeOff) {
    frmMain& f = open(1);
    loginWith(f, [](frmLogin& d) {
        d.fpLoginCode->setText("1234");
        d.SystemInputOK->click();
    });
    EXPECT_EQ(gSupervisorMode, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Sorry, Password is invalid, cannot enable supervisor mode.");
    EXPECT_EQ(ui.boxes[0].style, vbExclamation);

    loginWith(f, [](frmLogin& d) { d.close(); });
    EXPECT_EQ(gSupervisorMode, 0);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(f.cmdLogin->text(), "&Login");
    EXPECT_EQ(f.mnuLogin->text(), "&Login");
}

} // namespace
