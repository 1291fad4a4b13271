/*
 * Wraps a librsvg document: parse builds it from text and settles its document size, render
 * records it as a picture command on a Graphics, prepare asks the host to ready it at a pixel
 * size, and rasterize draws it with cairo into ARGB pixels. The Handle owns the librsvg object and
 * releases it with the SVG.
 */
#include "fl/SVG.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "fl/Error.h"
#include "fl/Graphics.h"
#include "fl/Host.h"

namespace fl {

// Owns one reference to the librsvg handle and drops it on destruction.
struct SVG::Handle {
  explicit Handle(RsvgHandle* handle) : rsvg(handle) {}
  ~Handle() { g_object_unref(rsvg); }
  RsvgHandle* rsvg;
};

std::shared_ptr<SVG> SVG::parse(const std::string& text, const std::string& name) {
  GError* error = nullptr;
  RsvgHandle* rsvg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (!rsvg) {
    std::string reason = error ? error->message : "unknown reason";
    if (error) g_error_free(error);
    throw Error("picture \"" + name + "\" is not a valid SVG document: " + reason);
  }
  // Wrapped at once so that the handle is released if the size check below throws.
  auto handle = std::make_unique<Handle>(rsvg);
  gdouble width = 0;
  gdouble height = 0;
  // This fails for sizes that are not absolute, such as percentages.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(rsvg, &width, &height)) {
    // Relative sizes (such as 100%): the view box gives the document size.
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength lengthW{}, lengthH{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(rsvg, &hasWidth, &lengthW, &hasHeight, &lengthH, &hasViewBox, &viewBox);
    if (hasViewBox) {
      width = viewBox.width;
      height = viewBox.height;
    }
  }
  // rasterize divides by these sizes, so a document without a positive size is refused here.
  if (width <= 0 || height <= 0)
    throw Error("picture \"" + name + "\" has no document size (give the svg element a width and height)");
  return std::shared_ptr<SVG>(new SVG(std::move(handle), name, width, height));
}

SVG::SVG(std::unique_ptr<Handle> handle, std::string name, double width, double height)
    : handle_(std::move(handle)), name_(std::move(name)), documentWidth_(width), documentHeight_(height) {}

SVG::~SVG() = default;

// The SVG must be owned by a shared_ptr, as parse returns it, because shared_from_this is used.
void SVG::render(Graphics& graphics, double x, double y, double width, double height) const {
  graphics.drawPicture(shared_from_this(), x, y, width, height);
}

void SVG::prepare(int width, int height) const { Host::current().preparePicture(shared_from_this(), width, height); }

// Gives width times height pixels row by row (stride width*4 bytes), and no pixels for a size that
// is not positive.
std::vector<uint32_t> SVG::rasterize(int width, int height) const {
  std::vector<uint32_t> pixels;
  if (width <= 0 || height <= 0) return pixels;
  pixels.assign(static_cast<size_t>(width) * height, 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cairo = cairo_create(surface);
  // Stretches to the requested size without keeping the aspect ratio: a 100 by 50 document drawn
  // at 200 by 200 scales by 2 and 4.
  cairo_scale(cairo, width / documentWidth_, height / documentHeight_);
  RsvgRectangle viewport{0, 0, documentWidth_, documentHeight_};
  GError* error = nullptr;
  bool drawn = rsvg_handle_render_document(handle_->rsvg, cairo, &viewport, &error);
  cairo_destroy(cairo);
  // The drawing is flushed into the vector before the surface is released; the vector stays owned
  // here.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // Pixels drawn before a failure are discarded by the throw.
  if (!drawn) {
    std::string reason = error ? error->message : "unknown reason";
    if (error) g_error_free(error);
    throw Error("picture \"" + name_ + "\" could not be drawn: " + reason);
  }
  return pixels;
}

}  // namespace fl
