// Writes sample exchange files into the folder given as the first argument, and prints the
// expected colors (hex code and name per line) of the set export, for scripts/interop-check.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "pacore/documents/export.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_samples FOLDER\n");
        // Exit code 2 marks a usage error, which keeps it apart from 1 for a failed write.
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    PaletteRecord record;
    // The triples give hue in degrees, then saturation and value in 0..1: a spread of full, middle
    // and dark shades, and white as (0, 0, 1).
    const double hsv[5][3] = {{20, 1, 1}, {200, 0.5, 0.8}, {120, 0.3, 0.4}, {300, 1, 0.2}, {0, 0, 1}};
    for (int i = 0; i < 5; ++i)
        record.colors[static_cast<size_t>(i)] = Color(Triple(hsv[i][0], hsv[i][1], hsv[i][2]), "hsv");
    record.rule = QStringLiteral("custom");
    // The name mixes markup characters, an apostrophe and non-ASCII UTF-8 text, so that each
    // format's escaping and text encoding are exercised.
    record.name = QString::fromUtf8("Tom & Jerry's <Sch\xc3\xb6ne> \xe9\xa2\x9c\xe8\x89\xb2");
    record.grid_assitlocs[0] = {{0.1, 0.1, 30, -0.2, 0, true}};

    DocumentSettings settings;
    // Any format that fails stops the run with exit code 1 and its message on stderr, so the check
    // never meets a partial set of samples.
    for (const char* name : {"sample.gpl", "sample.xml", "sample.aco", "sample.txt", "sample.zts"}) {
        if (const auto failed = write_set_file(dir.filePath(QString::fromLatin1(name)), record, settings)) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(document_message_text(*failed)));
            return 1;
        }
    }
    // The swatch format is written once per color model, each to its own sample_<model>.ase, with
    // only swatch_ctp changed in the shared settings.
    for (const char* ctp : {"rgb", "cmyk", "lab", "gray"}) {
        settings.swatch_ctp = QString::fromLatin1(ctp);
        const QString path = dir.filePath(QStringLiteral("sample_%1.ase").arg(QString::fromLatin1(ctp)));
        if (const auto failed = write_set_file(path, record, settings)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(document_message_text(*failed)));
            return 1;
        }
    }
    // One line per exported color, hex code then name, which the check compares against what it
    // reads back.
    const ExportColorList list = get_export_color_list({record});
    for (size_t i = 0; i < list.colors.size(); ++i)
        std::printf("%s %s\n", list.colors[i].hec().c_str(), list.names[static_cast<int>(i)].toUtf8().constData());
    return 0;
}
