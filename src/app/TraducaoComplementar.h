#pragma once

#include <QTranslator>

// Texts of the toolkit that its own Brazilian Portuguese translation leaves in English (the file
// dialogs' "Folder", "Drive", "Shortcut"). Installed after that translation, it answers only for them.
class TraducaoComplementar : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char* contexto, const char* texto, const char* desambiguacao = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
