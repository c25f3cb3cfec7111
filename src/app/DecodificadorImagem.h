#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures are stored as the chosen file's bytes; their format is found again only when they are shown.
class DecodificadorImagem
{
public:
    // A stored picture: tried as JPEG, then PNG, BMP and GIF, each time from the first byte. A null image
    // when none fits; erro then gets the text of the last (GIF) attempt.
    static QImage decodificar(const QByteArray& bytes, QString* erro = nullptr);

    // ".jpg", ".jpeg", ".png", ".bmp" or ".gif", in any letter case.
    static bool extensaoAceita(const QString& arquivo);

    // A chosen file: its bytes, unchanged, and the picture (by its extension first, then as a stored
    // picture is, so a JPEG named .png still opens). Throws with a message in Portuguese when the file
    // cannot be read or holds no picture.
    struct Arquivo
    {
        QByteArray bytes;
        QImage imagem;
    };
    static Arquivo lerArquivo(const QString& caminho);
};
