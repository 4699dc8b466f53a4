// Imports every palette file named on the command line as the Import button would, and prints
// one line per file ("ok COLORS WHITES FIRST_WHITE PATH" or "refused PATH: MESSAGE") and a
// closing line of totals, for scripts/interop-check.
#include <cstdio>

#include <QCoreApplication>
#include <QStringList>

#include "pacore/documents/export.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const DocumentSettings settings;
    int files = 0;
    int refused = 0;
    long colors = 0;
    long whites = 0;
    int white_first = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        ++files;
        const SetReadResult read = read_set_file(path, settings);
        if (!read.record) {
            ++refused;
            const QString text =
                read.message ? document_message_text(*read.message).simplified() : QString();
            std::printf("refused %s: %s\n", argv[i], text.toUtf8().constData());
            continue;
        }
        const std::vector<std::string>& hex = read.record->grid_list.colors;
        long file_whites = 0;
        for (const std::string& code : hex)
            file_whites += code == "FFFFFF";
        const bool first_white = !hex.empty() && hex.front() == "FFFFFF";
        colors += static_cast<long>(hex.size());
        whites += file_whites;
        white_first += first_white;
        std::printf("ok %zu %ld %d %s\n", hex.size(), file_whites, first_white ? 1 : 0, argv[i]);
    }
    std::printf("TOTAL files %d colors %ld refused %d white-entries %ld white-first %d\n", files,
                colors, refused, whites, white_first);
    return 0;
}
