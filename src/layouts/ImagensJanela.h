#pragma once

#include <QImage>

// The pictures of the main window as the dispatch reads them: the product picture when one is loaded
// and shown (null otherwise), the image option ("Com imagem" or not), and the logo when one is shown.
struct ImagensJanela
{
    QImage produto;
    bool comImagem = false;
    QImage logo;
};
