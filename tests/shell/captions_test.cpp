#include "shell/captions.h"

#include "shell/host_detection.h"
#include "shell/message_box.h"

#include <gtest/gtest.h>

namespace drf::shell {
namespace {

TEST(Captions, TitlesAndTheHostPromptNeverShowEmptyCaptions)
{
    tables::Installation branded;
    applyHostVersion(branded, platform::VersionResource{.fileVersionText = "5.0.0.2030"});
    tables::Installation unread; // no host found: start-up leaves every caption empty
    applyHostVersion(unread, std::nullopt);
    ASSERT_TRUE(unread.happli.empty() && unread.hcopyright.empty() && unread.hversion.empty());

    struct Case
    {
        const tables::Installation& installation;
        std::string prompt;
        std::string folderTitle;
        std::string messageTitle;
    };
    const Case cases[] = {
        {branded, "Indiquer le dossier où est installé Dorvanel 5.0.", "OSTREL - Dorvanel Module DRF",
         "OSTREL - Dorvanel Module DRF 2011"},
        {unread, "Indiquer le dossier où est installé Velmora.", "TALMERIC - Velmora Module DRF",
         "TALMERIC - Velmora Module DRF 2011"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hostFolderPrompt(c.installation), c.prompt);
        EXPECT_EQ(hostFolderTitle(c.installation), c.folderTitle);
        EXPECT_EQ(messageTitle(c.installation).toStdString(), c.messageTitle);
    }
    EXPECT_TRUE(unread.happli.empty()) << "the captions themselves stay as start-up left them";
}

} // namespace
} // namespace drf::shell
