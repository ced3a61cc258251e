#include "shell/documents.h"

#include "base/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace drf::shell {
namespace {

namespace fs = std::filesystem;

TEST(Documents, TheDepthOfANodeComesFromThePairsOfZerosOfItsPosition)
{
    const std::pair<int, int> cases[] = {
        {10000, 1}, {20000, 1},  {0, 1},   // last four digits zero
        {10100, 2}, {10200, 2},            // last two zero, the two before not
        {10001, 2}, {20015, 2},            // third and fourth digits zero
        {10101, 3}, {121314, 3}, {999, 3}, // no such pair
    };
    for (auto [rang, depth] : cases)
        EXPECT_EQ(nivrang(rang), depth) << rang;
}

TEST(Documents, ADocumentIsFoundInItsFolderAFolderVariableOrTheTemporaryFolder)
{
    auto installation = tables::Installation::forModuleFolder("/opt/DRF");
    platform::TemporaryFolder temporary(fs::temp_directory_path());
    auto record = [](std::string table, std::string directory, std::string alias) {
        return tables::Ztab{
            .table = std::move(table), .directory = std::move(directory), .alias = std::move(alias)};
    };

    EXPECT_EQ(documentPath(record("guide.htm ", "", ""), installation, temporary),
              installation.velmdoc / "guide.htm");
    EXPECT_EQ(documentPath(record("2044.pdf", "%velmdrfd", "PDF"), installation, temporary),
              installation.velmdrfd / "2044.pdf");
    EXPECT_EQ(documentPath(record("notice.pdf", "/srv/notices", "PDF"), installation, temporary),
              fs::path("/srv/notices/notice.pdf"));
    EXPECT_EQ(documentPath(record("", "", "htm"), installation, temporary), temporary.path() / "tmp.htm");

    EXPECT_THROW(documentPath(record("", "", "../../etc/passwd"), installation, temporary), Error)
        << "a document held in a record stays in the temporary folder";
    EXPECT_THROW(documentPath(record("", "", "x/y"), installation, temporary), Error);
    EXPECT_THROW(documentPath(record("a.pdf", "%inconnu", "PDF"), installation, temporary), Error);
}

TEST(Documents, ThePdfReaderIsTheAssociatedProgramOrTheExistingConfiguredOne)
{
    const fs::path form = "/data/Datadrf/tmp.xfdf";
    const fs::path reader = fs::temp_directory_path() / "drf-test-reader";
    std::ofstream(reader).put('x');
    platform::ProgramCommand associated{"/usr/bin/lecteur", {"/n", form.string()}};
    const AssociationLookup lookup = [&](const fs::path&) { return associated; };
    const AssociationLookup none = [](const fs::path&) { return std::optional<platform::ProgramCommand>(); };

    EXPECT_EQ(pdfReaderCommand(form, {.pdfModeAuto = true, .pdfReader = reader.string()}, lookup),
              associated);
    EXPECT_EQ(pdfReaderCommand(form, {.pdfModeAuto = true}, none), std::nullopt);
    const auto configured =
        pdfReaderCommand(form, {.pdfModeAuto = false, .pdfReader = reader.string()}, lookup);
    ASSERT_TRUE(configured.has_value());
    EXPECT_EQ(configured->program, reader);
    EXPECT_THAT(configured->arguments, ::testing::ElementsAre(form.string()))
        << "the file is one argument, without quotes, whatever it holds";
    EXPECT_EQ(pdfReaderCommand(form, {.pdfModeAuto = false, .pdfReader = "/nulle/part"}, lookup),
              std::nullopt);
    EXPECT_EQ(pdfReaderCommand(form, {}, lookup), std::nullopt);
    fs::remove(reader);
}

TEST(Documents, NoPdfReaderIsSaidAndNothingStarts)
{
    const fs::path settings = fs::temp_directory_path() / "drf-test-pdf.ini";
    std::ofstream(settings) << "[PDF]\nPDFModeAuto=0\n";
    RecordingFeedback feedback;
    Open_PDF_File("/data/tmp.xfdf", settings, feedback);
    EXPECT_THAT(feedback.messages, ::testing::ElementsAre("Programme Adobe Acrobat Reader non trouvé"));
    fs::remove(settings);
}

} // namespace
} // namespace drf::shell
