/* Renders an SVG file to a square PNG through gdk-pixbuf's SVG loader
 * (ImageMagick's built-in SVG renderer ignores gradient fills).
 * Usage: render_svg input.svg size output.png */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        g_printerr("usage: %s input.svg size output.png\n", argv[0]);
        return 2;
    }
    GError* error = NULL;
    const int size = atoi(argv[2]);
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(argv[1], size, size, &error);
    if (!pixbuf || !gdk_pixbuf_save(pixbuf, argv[3], "png", &error, NULL)) {
        g_printerr("%s\n", error->message);
        return 1;
    }
    g_object_unref(pixbuf);
    return 0;
}
