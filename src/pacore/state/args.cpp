#include "pacore/documents/doc_version.h"
#include "pacore/state/args.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include "pacore/json_writer.h"
#include "pacore/json_depth.h"
#include "pacore/save_file.h"
#include "pacore/state/setting_value.h"

namespace {

using Json = nlohmann::ordered_json;

// No setting nests deeper than the legacy depot (sets of triples); anything deeper is refused
// before it reaches a converter.
constexpr int max_setting_depth = 8;

QString settings_file_in(const QString& folder) { return QDir(folder).filePath("settings.json"); }

// The whole file, or no value when it cannot be read.
std::optional<QByteArray> read_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A JSON document, or no value when the bytes are no valid UTF-8 JSON.
std::optional<Json> parse_json(const QByteArray& bytes)
{
    if (!json_nesting_within(bytes))
        return std::nullopt;
    Json doc = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (doc.is_discarded())
        return std::nullopt;
    return doc;
}

bool write_file(const QString& path, const std::string& text)
{
    return !save_file(path, QByteArray::fromStdString(text));
}

// The truth of the "store_loc" entry of the resource folder's settings.json; false without one.
bool portable_requested(const QString& resources)
{
    const std::optional<QByteArray> bytes = read_file(settings_file_in(resources));
    if (!bytes)
        return false;
    const std::optional<Json> doc = parse_json(*bytes);
    if (!doc || !doc->is_object())
        return false;
    const auto it = doc->find("store_loc");
    return it != doc->end() && value_truth(*it);
}

} // namespace

namespace {

std::vector<double> pair_of(const std::array<double, 2>& range) { return {range[0], range[1]}; }

} // namespace

// The set is first built on full ranges only to have one; the constructor rebuilds it from the
// settings once they are set.
Args::Args(const QString& resources_folder, bool resetall, const QString& uselang)
    : sys_color_set({0.0, 360.0}, {0.0, 1.0}, {0.0, 1.0})
{
    usr_langs = scan_installed_langs(QDir(resources_folder).filePath("langs"));
    usr_store = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                    .filePath("Pallisto");
    resources = resources_folder;
    load_settings_failed = 0;
    init_settings();
    for (const SettingDecl& decl : settings())
        if (!decl.reset_by_defaults)
            decl.reset(*this);
    sys_activated_idx = 0;
    sys_activated_assit_idx = -1;
    sys_color_set = ColorSet(pair_of(h_range), pair_of(s_range), pair_of(v_range),
                             overflow.toStdString(), dep_wtp);
    sys_color_set.create(hm_rule.toStdString());
    if (!resetall) {
        const QString folder = store_folder();
        load_settings(settings_file_in(folder));
        geometry_args = QDir(folder).filePath("geometry.ini");
        apply_to_color_set();
    }
    if (!uselang.isEmpty())
        modify_settings("lang", uselang.toStdString());
}

Args::~Args() = default;

void Args::init_settings()
{
    _portable_default = portable_requested(resources);
    _default_lang = default_language(QLocale().name(), usr_langs);
    for (const SettingDecl& decl : settings())
        if (decl.reset_by_defaults)
            decl.reset(*this);
    update_derived();
    update_sites();
    apply_to_color_set();
    // A folder that cannot be created is left to the file dialogs, which fall back on their own.
    QDir().mkpath(usr_color);
    QDir().mkpath(usr_image);
}

bool Args::modify_settings(const std::string& item, const Json& value)
{
    const SettingDecl* decl = find_setting(item);
    if (!decl || !nesting_within(value, max_setting_depth))
        return false;
    if (!decl->assign(*this, value))
        return false;
    if (decl->after_change)
        decl->after_change(*this);
    return true;
}

void Args::update_derived()
{
    dep_circle_dist_2 = circle_dist * circle_dist;
    dep_circle_dist_wid = circle_dist + (positive_wid + negative_wid) * 2;
    dep_circle_dist_wid_2 = dep_circle_dist_wid * dep_circle_dist_wid;
    dep_rtp = color_sys % 2;
    dep_wtp = color_sys / 2;
    dep_wtp_s = dep_rtp == 0 ? QStringLiteral("s") : QStringLiteral("v");
    dep_wtp_n = dep_rtp == 0 ? 1 : 2;
    dep_wtp_rev_s = dep_rtp == 0 ? QStringLiteral("v") : QStringLiteral("s");
    dep_wtp_rev_n = dep_rtp == 0 ? 2 : 1;
}

void Args::apply_to_color_set()
{
    sys_color_set.set_overflow(overflow.toStdString());
    sys_color_set.set_hsv_ranges(pair_of(h_range), pair_of(s_range), pair_of(v_range));
    sys_color_set.set_color_system(dep_wtp);
}

void Args::update_sites()
{
    const SiteAddresses sites = sites_for_language(lang);
    info_main_site = sites.main_site;
    info_aucc_site = sites.aucc_site;
}

QString Args::store_folder() const { return store_loc ? resources : usr_store; }

void Args::load_settings(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    const std::optional<QByteArray> bytes = read_file(path);
    const std::optional<Json> doc = bytes ? parse_json(*bytes) : std::nullopt;
    if (!doc) {
        load_settings_failed = 1;
        backup_settings(path);
        return;
    }
    if (!doc->is_object() || doc->empty())
        return;
    const auto version = doc->find("version");
    if (version == doc->end()) {
        load_settings_failed = 3;
        backup_settings(path);
        return;
    }
    const int x = check_version_x(*version);
    if (x == 0 || x > 2) {
        load_settings_failed = 2;
        backup_settings(path);
        return;
    }
    for (const auto& [key, value] : doc->items())
        modify_settings(key, value);
}

void Args::backup_settings(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    const QString backup =
        path.size() >= 5 ? path.left(path.size() - 5) + "_bak.json" : path + "_bak.json";
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    QFile::rename(path, backup);
}

std::string Args::settings_text(const QString& date) const
{
    Json doc = Json::object();
    doc["version"] = info_version_en.toStdString();
    doc["site"] = info_main_site.toStdString();
    doc["date"] = date.toStdString();
    for (const SettingDecl& decl : settings())
        if (decl.saved)
            doc[decl.key] = decl.to_json(*this);
    return write_json(doc, -1);
}

bool Args::save_settings()
{
    const std::string text =
        settings_text(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (store_loc) {
        if (write_file(settings_file_in(resources), text))
            return true;
        // The resource folder is read-only here: keep the user store for the rest of the run.
        store_loc = false;
        return false;
    }
    QDir().mkpath(usr_store);
    if (!write_file(settings_file_in(usr_store), text))
        return false;
    // The small file in the resource folder tells the next start (and its splash) the mode and
    // the language before the store folder is known.
    Json marker = Json::object();
    marker["store_loc"] = false;
    marker["lang"] = lang.toStdString();
    return write_file(settings_file_in(resources), write_json(marker, -1));
}

bool Args::check_temp_dir() const
{
    return global_temp_dir && global_temp_dir->isValid() && !global_temp_dir->path().isEmpty() &&
           QFileInfo(global_temp_dir->path()).isDir();
}

void Args::remove_temp_dir()
{
    if (!global_temp_dir || !global_temp_dir->isValid())
        return;
    const QString path = global_temp_dir->path();
    global_temp_dir->remove();
    // An empty path would mean the working folder to QDir: never remove that.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        QDir(path).removeRecursively();
}
