#pragma once

#include "data/FbNumeric.h"

#include <QLineEdit>
#include <QVariant>
#include <optional>

// The price editor (RxDBCurrEdit1): shows and takes the amount in the currency form of the locale
// ("R$ 1.234,50" in Brazil). PRECO keeps one decimal place: typed cents are rounded half away from zero.
class EditorPreco : public QLineEdit
{
    Q_OBJECT

public:
    explicit EditorPreco(QWidget* parent = nullptr);

    // PRECO as read from the database: FbNumeric, or invalid for null.
    void definirValor(const QVariant& preco);
    // The shown text as PRECO (FbNumeric with scale -1, or invalid for an empty editor); nullopt when
    // the text is not an amount.
    std::optional<QVariant> valor() const;

    // Text in currency form: "R$ 12,50"; empty for null.
    static QString formatar(const QVariant& preco);
    // An amount in the locale's form, with or without the currency symbol and grouping, at scale -1.
    // Invalid QVariant for an empty text; nullopt when the text is not an amount.
    static std::optional<QVariant> interpretar(const QString& texto);
};
