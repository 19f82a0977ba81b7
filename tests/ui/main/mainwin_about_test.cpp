// The about window's texts, picture and build stamp, and the error-trap window's lists.
#include <QKeyEvent>
#include <QTest>

#include "main/frmAboutSetupDisk.h"
#include "main/frmErrorTrap.h"
#include "mainwin_fixture.h"

namespace {

using About = MainWindowTest;

// Four blank lines come first, then the company, then the description if it is not empty, then the
// version line, each separated by a blank line. With no description set, that line and its blank
// separator are both left out. Setting "Flow computer" puts it between the company and the
// version.
TEST_F(About, BrandingLeavesOutAnEmptyDescription) {
    gOemCompanyName = "Hallorin";
    gOemPartVer = "05.09.00";
    EXPECT_EQ(frmAboutSetupDisk::brandingText(),
              "\r\n\r\n\r\n\r\nHallorin\r\n\r\nSetup software Ver. 05.09.00");
    gOemPartDesc = "Flow computer";
    EXPECT_EQ(frmAboutSetupDisk::brandingText(),
              "\r\n\r\n\r\n\r\nHallorin\r\n\r\nFlow computer\r\n\r\nSetup software Ver. 05.09.00");
}

// On a fresh program only the file name line appears. Setting gBuiltInTemplate to -1 (the same
// value the fixture uses to turn supervisor mode on) adds "Built in template.", a blank line and
// the description above that file name line.
TEST_F(About, InformationNamesTheTemplateOrOnlyTheFile) {
    gTemplateFile = "/data/Plant.ZR1";
    EXPECT_EQ(frmAboutSetupDisk::informationText(), "File Name   : /data/Plant.ZR1\r\n");
    gBuiltInTemplate = -1;
    gTemplateDescription = "Default";
    EXPECT_EQ(frmAboutSetupDisk::informationText(),
              "Built in template.\r\n\r\nDescription : Default\r\nFile Name   : /data/Plant.ZR1\r\n");
}

// Model 4 shows ModelPic[0] and model 1 shows ModelPic[1]. The build stamp stays empty until the
// picture is double-clicked. Escape hides the dialog but leaves the result Accepted rather than
// Rejected.
TEST_F(About, PictureCaptionBuildStampAndEscape) {
    for (int model : {1, 4}) {
        frmMain& f = open(model);
        frmAboutSetupDisk about(&f);
        EXPECT_EQ(about.windowTitle().toStdString(), "About " + gModelName + " Setup Software");
        EXPECT_EQ(about.pctModel->pixmap().toImage(), f.ModelPic[model == 4 ? 0 : 1]->pixmap().toImage());
        EXPECT_TRUE(about.lblBuild->text().isEmpty());
        QTest::mouseDClick(about.pctModel, Qt::LeftButton);
        EXPECT_EQ(about.lblBuild->text(), "Build: W8-4\n06/23/17 12:53PM");
        about.show();
        QTest::keyClick(&about, Qt::Key_Escape);
        EXPECT_FALSE(about.isVisible());
        EXPECT_EQ(about.result(), QDialog::Accepted);
    }
}

// Building the trap window beeps once. Both lists ignore the user's selection: clicking the
// cascade list clears it. Clicking the stack list puts the marks back to the flags given to
// addStack, so only "fnLoadTemplateFile" (added with true) stays selected, and no item is current.
TEST_F(About, ErrorTrapListsOnlyDisplay) {
    frmErrorTrap trap;
    EXPECT_EQ(ui.beeps, 1);
    trap.setError(9, "Subscript out of range");
    EXPECT_EQ(trap.lblErr->text(), "9");
    trap.addCascade("first");
    trap.addCascade("second");
    trap.addStack("frmMain.Load", false);
    trap.addStack("fnLoadTemplateFile", true);
    trap.addStack("ReadTplSystemRelay", false);

    trap.lstCascade->item(1)->setSelected(true);
    trap.lstCascade_Click();
    EXPECT_TRUE(trap.lstCascade->selectedItems().isEmpty());

    trap.lstStack->item(0)->setSelected(true);
    trap.lstStack->item(1)->setSelected(false);
    trap.lstStack_Click();
    ASSERT_EQ(trap.lstStack->selectedItems().size(), 1);
    EXPECT_EQ(trap.lstStack->selectedItems()[0]->text(), "fnLoadTemplateFile");
    EXPECT_EQ(trap.lstStack->currentItem(), nullptr);
}

} // namespace
