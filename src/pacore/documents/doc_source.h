#pragma once

#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

// A color document handed over by a drop, a paste or the command line: a file path, or an
// already parsed JSON document when `direct` is set.
struct DocSource
{
    QString path;
    nlohmann::ordered_json document;
    bool direct = false;

    static DocSource file(const QString& path) { return {path, {}, false}; }
    static DocSource parsed(const nlohmann::ordered_json& document) { return {{}, document, true}; }
};

// Signals carry it, and tests spy on them.
Q_DECLARE_METATYPE(DocSource)
