#pragma once

#include <string>

#include <QString>

#include <nlohmann/json.hpp>

#include "pacore/documents/export.h"

// The export settings of the program (the document settings that Args gives through
// document_settings) read straight from a settings file, for a program that converts palettes
// without the shared state: nothing is created, moved or written.

// The settings that a converter reads, with the reference white still as its two indices.
class StoredExportSettings
{
public:
    // The program's defaults: overflow "return", swatch space "rgb", ASE type "process", grid
    // suffix "_Grid", white D65 with the 2-degree observer, and the home page of the default
    // language of the resource folder's translations for the system locale.
    explicit StoredExportSettings(const QString& resources);

    // Changes one setting by its key in settings.json ("overflow", "export_swatch_ctp",
    // "export_ase_type", "export_grid_extns", "white_illuminant", "white_observer", "lang"),
    // checked as the settings table checks it. False for another key or a value that fails the
    // check (the setting keeps its value then).
    bool modify(const std::string& key, const nlohmann::ordered_json& value);

    // Reads a settings file as the program loads it: an absent file changes nothing; a file that
    // is not JSON or whose version is missing or not of this program gives its failure text and
    // changes nothing; otherwise every known key is applied through modify() and other keys and
    // failing values are passed over. No value when the file was taken or absent.
    std::optional<QString> load(const QString& path);

    DocumentSettings document_settings() const;

private:
    QString _resources;
    DocumentSettings _settings;
    int _illuminant = 5;
    int _observer = 0;
};

// The settings.json that the program keeps: in the resource folder when the resource folder's
// own settings.json asks for portable mode ("store_loc" true), else in Documents/Pallisto.
QString stored_settings_path(const QString& resources);
