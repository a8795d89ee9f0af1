/*
 * Builds live objects from JSON documents, either a scene with a list of roots or a template with
 * one root. Both run through build_entry, which makes one object, fills it through build_body and
 * recurses into its children. An entry that names a template goes through build_template, which
 * opens its own DocContext and enters build_entry again. Work that field readers defer runs once
 * the document's entries are built, so references can point forward. A LoadError carries the place
 * held in the context, and on failure the objects built so far are destroyed before the exception
 * goes on.
 */
#include "engine/core/scene_io.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

// Records just the id and path; the JSON is parsed at the first doc() call. A missing file
// therefore fails here, but malformed JSON fails later, while an object is being built.
std::shared_ptr<const Template> Template::load_asset(AssetDb& db, const std::string& id) {
  if (!db.exists(id)) (void)db.read_bytes(id);  // throws the reader's own message (bad id, no such file)
  auto t = std::make_shared<Template>();
  t->id_ = id;
  t->file_ = db.path_of(id);
  return t;
}

std::shared_ptr<const Template> Template::from_json(std::string id, Json doc) {
  auto t = std::make_shared<Template>();
  t->id_ = std::move(id);
  t->doc_ = std::make_shared<const Json>(std::move(doc));
  // Uses up the once flag so that doc() returns the document given here and does not try to read
  // file_, which was never set.
  std::call_once(t->parsed_, [] {});
  return t;
}

// The first caller parses and concurrent callers wait for it. If parsing or the object check
// throws, the flag stays unset and doc_ untouched, so the next call tries again.
const Json& Template::doc() const {
  std::call_once(parsed_, [this] {
    std::string file = file_.string();
    auto doc = std::make_shared<const Json>(parse_json(read_file(file_), file));
    if (!doc->is_object()) throw LoadError(file + ": a template must be one object entry");
    doc_ = std::move(doc);
  });
  return *doc_;
}

namespace scene_io {

// The loader builds objects without running their lifecycle; only it may.
struct Access {
  static Object& create_bare(World& w, std::string name, Object* parent) {
    return w.create_bare(std::move(name), parent);
  }
};
namespace {

// A key read by build_body or build_entry must also be listed here, or entries that use it are
// rejected as unknown.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "template", "overrides", "components", "children", "comment"};

// Deeper than any real hierarchy; a bad file (or a template that contains itself) must fail with
// a message, not run the stack out.
constexpr int kMaxObjectDepth = 100;
constexpr int kMaxTemplateDepth = 16;
// Counted outside DocContext because each template gets a new context whose own depth starts again
// at 0.
thread_local int g_template_depth = 0;

// Counts down in the destructor so that a template that throws also gives its level back.
struct TemplateDepth {
  TemplateDepth() { ++g_template_depth; }
  ~TemplateDepth() { --g_template_depth; }
  TemplateDepth(const TemplateDepth&) = delete;
  TemplateDepth& operator=(const TemplateDepth&) = delete;
};

// One document being built: a scene (several roots) or a template (one root).
class DocContext final : public LoadContext {
 public:
  DocContext(World& w, std::string file, Object* root) : root_(root), world_(w), file_(std::move(file)) {}

  // Null for a scene, and for a template until its tree is built; build_template sets it just
  // before the fixups.
  Object* root_;
  std::vector<Object*> scene_roots;
  // Used as a stack: each push is popped on success, and left in place on a throw so location()
  // can still report it. It is empty again when fixups run, so a fixup that wants to name its
  // field must save location() beforehand.
  std::vector<std::string> where;  // object path, then "Component.field" while reading a field
  int depth = 0;                   // object entries being built, outermost first

  // A leading '/' searches the whole world. In a scene, "a/b/c" splits into root name "a" and
  // remainder "b/c"; if two roots are called "a", the second is tried when the first lacks "b/c".
  Object* resolve(std::string_view path) override {
    if (!path.empty() && path.front() == '/') return world_.find(path);
    if (root_) return root_->find(path);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Object* r : scene_roots)
      if (r->name() == first)
        if (Object* o = r->find(rest)) return o;
    return nullptr;
  }
  AssetDb& assets() override { return world_.assets(); }
  std::string location() const override {
    std::string s = file_;
    for (const auto& w : where) s += ": " + w;
    return s;
  }

 private:
  World& world_;
  std::string file_;
};

// Leaves out unchanged when the key is absent, so callers pass in the value to keep.
void read_vec3(const Json& j, const char* key, Vec3& out, DocContext& c) {
  auto it = j.find(key);
  if (it == j.end()) return;
  c.where.push_back(key);
  read_field(*it, out, c);
  c.where.pop_back();
}

// Fields not mentioned keep their value: the component's default, or the template's value for an
// override. nlohmann::json keeps keys sorted, so fields are applied in alphabetical order, not in
// file order.
void apply_fields(Component& comp, const Json& fields, DocContext& c, bool is_override) {
  const TypeInfo& t = comp.type();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "comment") continue;
    // Handled before the lookup, so a described field named "enabled" would not be reached from a
    // file.
    if (key == "enabled") {
      c.where.push_back(t.name + ".enabled");
      bool on = true;
      read_field(*it, on, c);
      comp.enabled_for_loader(on);
      c.where.pop_back();
      continue;
    }
    const FieldInfo* f = t.find_field(key);
    c.where.push_back(t.name + "." + key);
    if (!f) c.fail(std::string("no field '") + key + "' on " + t.name + (is_override ? " (override)" : ""));
    f->read(comp, *it, c);
    c.where.pop_back();
  }
}

Object& build_entry(World& w, const Json& j, Object* parent, DocContext& c);

// Serves plain objects and template instances alike; on an instance, components and children are
// added to those the template made. Expects the object's path on top of c.where.
void build_body(World& w, const Json& j, Object& o, DocContext& c) {
  if (auto it = j.find("tag"); it != j.end()) {
    c.where.push_back("tag");
    o.set_tag(json_access::as_string(*it, c));
    c.where.pop_back();
  }
  if (auto it = j.find("layer"); it != j.end()) {
    c.where.push_back("layer");
    int layer = 0;
    read_field(*it, layer, c);
    if (layer < 0 || layer > 31) c.fail("layer must be 0 to 31");
    o.set_layer(layer);
    c.where.pop_back();
  }
  if (auto it = j.find("active"); it != j.end()) {
    c.where.push_back("active");
    bool a = true;
    read_field(*it, a, c);
    o.loader_set_active(a);
    c.where.pop_back();
  }
  // Starts from current values: an instance that gives just "position" keeps its template's scale.
  Vec3 p = o.local_position(), s = o.local_scale();
  read_vec3(j, "position", p, c);
  read_vec3(j, "scale", s, c);
  o.set_local_position(p);
  o.set_local_scale(s);
  if (auto it = j.find("rotation"); it != j.end()) {
    c.where.push_back("rotation");
    Quat q;
    read_field(*it, q, c);
    o.set_local_rotation(q);
    c.where.pop_back();
  }
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) c.fail("'components' must be an array");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& cj = (*it)[i];
      c.where.push_back("components[" + std::to_string(i) + "]");
      if (!cj.is_object()) c.fail("a component entry must be an object");
      auto tt = cj.find("type");
      if (tt == cj.end() || !tt->is_string()) c.fail("a component entry needs a \"type\"");
      const TypeInfo* type = TypeRegistry::instance().find(tt->get<std::string>());
      if (!type) c.fail("unknown component type '" + tt->get<std::string>() + "'");
      // build_type leaves create empty for abstract types and those without a default constructor.
      if (!type->create) c.fail("component type '" + type->name + "' cannot be created from a file");
      // From here apply_fields names the place as "Type.field", so the index is dropped.
      c.where.pop_back();
      Component* comp = o.attach_for_loader(type->create());
      apply_fields(*comp, cj, c, false);
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) c.fail("'children' must be an array");
    // A child's messages carry its own full path; this object's path would only repeat it.
    std::string self = std::move(c.where.back());
    c.where.pop_back();
    for (const Json& ch : *it) build_entry(w, ch, &o, c);
    // Restored for the pop at the end of build_entry, which would otherwise act on an empty
    // vector.
    c.where.push_back(std::move(self));
  }
}

// Keys are "path:Type", split at the last colon: "arm/hand:Light" changes Light on arm/hand, while
// "Light" alone means the instance's root. This runs after build_body, so children the entry
// itself added can be reached too.
void apply_overrides(const Json& ov, Object& o, DocContext& c) {
  if (!ov.is_object()) c.fail("'overrides' must be an object");
  for (auto it = ov.begin(); it != ov.end(); ++it) {
    std::string key = it.key();
    std::string path, type = key;
    if (size_t colon = key.rfind(':'); colon != std::string::npos) {
      path = key.substr(0, colon);
      type = key.substr(colon + 1);
    }
    Object* target = o.find(path);
    if (!target) c.fail("override: no child '" + path + "' in the template");
    Component* comp = target->find_component(type);
    if (!comp) c.fail("override: '" + (path.empty() ? o.name() : path) + "' has no " + type);
    if (!it->is_object()) c.fail("override of " + type + " must be an object of fields");
    apply_fields(*comp, *it, c, true);
  }
}

Object& build_entry(World& w, const Json& j, Object* parent, DocContext& c) {
  if (!j.is_object()) c.fail("an object entry must be a JSON object");
  std::string name = "Object";
  if (auto it = j.find("name"); it != j.end()) {
    c.where.push_back(parent ? parent->path() + ": children: name" : "name");
    name = json_access::as_string(*it, c);
    c.where.pop_back();
  }
  c.where.push_back(parent ? parent->path() + "/" + name : name);
  // Checked once the object path is known, so the message can name it.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kObjectKeys) known |= it.key() == k;
    if (!known) c.fail("unknown key '" + it.key() + "' in an object entry");
  }
  // Depths 0 to 99 pass, so the 101st nested entry fails.
  if (c.depth >= kMaxObjectDepth) c.fail("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
  // The document's own root (a scene root, or a template's root even under a live parent) is not
  // yet listed anywhere a failed load cleans up: a failure takes it down here.
  const bool document_root = c.depth == 0;
  ++c.depth;

  Object* o = nullptr;
  try {
    if (auto it = j.find("template"); it != j.end()) {
      std::string id = json_access::as_string(*it, c);
      std::shared_ptr<const Template> t;
      try {
        t = w.assets().load<Template>(id);
      } catch (const LoadError& e) {
        c.fail(std::string("template '") + id + "': " + e.what());
      }
      // Stays outside both try blocks, whose handlers would add the template prefix a second time.
      // The count includes templates now being built, so 16 levels pass and the 17th fails.
      if (g_template_depth >= kMaxTemplateDepth)
        c.fail("template '" + id + "': templates nested more than " + std::to_string(kMaxTemplateDepth) +
               " deep (does it contain itself?)");
      try {
        // The template's own references are already resolved on return, before this entry's body
        // and overrides apply. Object paths in those are read with c, so they resolve against the
        // outer document.
        o = &build_template(w, *t, parent);
      } catch (const LoadError& e) {
        // The template's own message names its file, object and field; this adds the scene and
        // the instance that used it, which is where the mistake is usually fixed.
        c.fail(std::string("template '") + id + "': " + e.what());
      }
      // Without a "name" the template's own name stays; the default "Object" then appears just in
      // messages.
      if (j.contains("name")) o->set_name(name);
      build_body(w, j, *o, c);
      if (auto ov = j.find("overrides"); ov != j.end()) apply_overrides(*ov, *o, c);
    } else {
      if (j.contains("overrides")) c.fail("'overrides' needs a \"template\"");
      o = &Access::create_bare(w, name, parent);
      build_body(w, j, *o, c);
    }
  } catch (...) {
    // o is still null if build_template threw, as that call removes its own objects. A nested
    // entry leaves cleanup to its document's root entry.
    if (o && document_root && o->alive()) w.destroy_immediate(*o);
    throw;
  }
  --c.depth;
  c.where.pop_back();
  return *o;
}

}  // namespace

void build_scene(World& w, SceneDocument& s) {
  const Json& doc = *s.doc;
  DocContext c(w, s.file, nullptr);
  try {
    if (!doc.is_object()) c.fail("a scene must be a JSON object");
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) c.fail("a scene needs an \"objects\" array");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment") c.fail("unknown key '" + it.key() + "' in a scene");
    for (const Json& e : *objs) {
      Object& r = build_entry(w, e, nullptr, c);
      c.scene_roots.push_back(&r);
      // Listed once complete; a root that fails midway has been destroyed by build_entry.
      s.staged_roots.push_back(&r);
    }
    c.run_fixups();
  } catch (...) {
    discard_staged(w, s.staged_roots);
    throw;
  }
}

Object& build_template(World& w, const Template& t, Object* parent) {
  DocContext c(w, w.assets().path_of(t.id()).string(), nullptr);
  TemplateDepth depth;  // checked where a template entry names the next one
  Object* root = nullptr;
  try {
    root = &build_entry(w, t.doc(), parent, c);
    // Must precede run_fixups: without it resolve would search the empty scene_roots and find
    // nothing.
    c.root_ = root;
    c.run_fixups();
  } catch (...) {
    // Set only when a fixup failed; if build_entry threw, it has already destroyed the root.
    if (root) {
      std::vector<Object*> v{root};
      discard_staged(w, v);
    }
    throw;
  }
  return *root;
}

// Skips roots that are already dead and empties the caller's list, so no pointers to destroyed
// objects remain in it.
void discard_staged(World& w, std::vector<Object*>& roots) {
  for (Object* r : roots)
    if (r && r->alive()) w.destroy_immediate(*r);
  roots.clear();
}

}  // namespace scene_io
}  // namespace eng
