#pragma once

// The toolkit's PDF output (which also feeds the printers) takes a fresh compression buffer of several
// megabytes for every page and frees it when the page is written. With the C library's defaults such
// a buffer is mapped anew and handed back to the system each time, and the page faults cost more than
// drawing the label. ReterMemoriaPaginas() lets those buffers be taken from the heap and kept between
// pages, so a long run maps its memory once. Called before printing; once is enough for the process.
void ReterMemoriaPaginas();
