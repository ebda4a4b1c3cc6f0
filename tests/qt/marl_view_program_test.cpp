// SPDX-License-Identifier: BSD-3-Clause
// marl-view run as a program: --screenshot renders the window offscreen to a PNG and exits, also
// for a file given; input that is not aligned FASTA ends it with status 2 and no picture.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exit status and whatever the program wrote to standard error.
struct ProgramRun {
    int status;
    QString errors;
};

// Waits up to 60 seconds; a timeout fails the test but still returns what was read.
ProgramRun runMarlView(QStringList const& arguments)
{
    QProcess program;
    program.start(QStringLiteral(MARL_VIEW_PROGRAM), arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    return ProgramRun{program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

// The ASSERT only ends this helper early, so a failed open leaves the file unwritten.
void writeFile(QString const& path, QByteArray const& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(MarlViewProgram, ScreenshotWritesThePictureOfTheWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const input = folder.filePath(QStringLiteral("pair.fasta"));
    writeFile(input, ">one\nACGT-ACGT\n>two\nAC-TTACGT\n");
    // Runs once with no file, for the built-in sample, and once with the file written above.
    for (QStringList const& source : {QStringList{}, QStringList{input}}) {
        SCOPED_TRACE(source.join(QString()).toStdString());
        QString const picture = folder.filePath(QStringLiteral("shot.png"));
        // Removing any older picture first means a loaded image proves that this run wrote it.
        QFile::remove(picture);
        ProgramRun const run = runMarlView(QStringList{QStringLiteral("--screenshot"), picture} << source);
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        QImage const image(picture);
        ASSERT_FALSE(image.isNull());
        // The window picture is wider than it is tall.
        EXPECT_GT(image.width(), image.height());
    }
}

TEST(MarlViewProgram, InputThatIsNotAlignedFastaEndsWithStatus2AndNoPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const input = folder.filePath(QStringLiteral("ragged.fasta"));
    writeFile(input, ">one\nACGT\n>two\nACG\n");
    QString const picture = folder.filePath(QStringLiteral("shot.png"));
    // A ragged file and a missing file each end with status 2, an error that names the path, and
    // no picture.
    for (QString const& path : {input, folder.filePath(QStringLiteral("missing.fasta"))}) {
        ProgramRun const run = runMarlView({QStringLiteral("--screenshot"), picture, path});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.errors.contains(path)) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(picture));
    }
}

} // namespace
