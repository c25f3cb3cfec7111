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
    // The same, no larger than maximo either way: a picture drawn stretched into a box needs no more
    // pixels than the box has, and the decoder reduces it while reading (a JPEG by its own scaling), so a
    // camera's picture never takes its full size in memory. A picture already within maximo comes whole.
    static QImage decodificar(const QByteArray& bytes, const QSize& maximo, QString* erro = nullptr);

    // Why a picture none of the decoders read cannot be shown, in a sentence that starts with qual
    // ("A imagem do produto", "A logo"): more pixels than a decoder may hold in memory, with the size to
    // stay under, or not a readable picture at all.
    static QString motivoDaFalha(const QByteArray& bytes, const QString& qual);
    // The report of a stored picture that none of the decoders read: "Erro ao carregar imagem: " and the
    // decoders' error, then the reason on a line of its own.
    static QString erroAoCarregar(const QByteArray& bytes, const QString& erro, const QString& qual);

    // ".jpg", ".jpeg", ".png", ".bmp" or ".gif", in any letter case.
    static bool extensaoAceita(const QString& arquivo);

    // A chosen file: its bytes, unchanged, and the picture (by its extension first, then as a stored
    // picture is, so a JPEG named .png still opens). Throws with a message in Portuguese when the file
    // cannot be read or holds no picture that can be shown; the message names the picture by qual.
    struct Arquivo
    {
        QByteArray bytes;
        QImage imagem;
    };
    static Arquivo lerArquivo(const QString& caminho, const QString& qual);
};
