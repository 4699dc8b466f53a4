#include "pacore/documents/format_txt.h"

NamedColors import_txt_colors(const QByteArray& bytes)
{
    NamedColors result;
    for (const std::string& hec : Color::findall_hec_lst(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        result.colors.append(QString::fromStdString(hec));
        result.names.append(QString());
    }
    return result;
}
