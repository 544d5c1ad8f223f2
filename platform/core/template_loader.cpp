#include "platform/core/template_loader.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/core/behaviour.h"
#include "platform/core/button.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace platform {
namespace {

std::map<std::string, nlohmann::json>& Cache() {
    static std::map<std::string, nlohmann::json> cache;
    return cache;
}

float Num(const nlohmann::json& j, size_t i, float fallback) {
    return j.is_array() && j.size() > i && j[i].is_number() ? j[i].get<float>() : fallback;
}

Vec3 ReadVec3(const nlohmann::json& j, float fallback) {
    return {Num(j, 0, fallback), Num(j, 1, fallback), Num(j, 2, fallback)};
}

// Colours are [r, g, b, a] in 0..1 or "#rrggbb" / "#rrggbbaa".
Color ReadColor(const nlohmann::json& j) {
    Color c;
    if (j.is_array()) {
        c = {Num(j, 0, 1), Num(j, 1, 1), Num(j, 2, 1), Num(j, 3, 1)};
    } else if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
        if (s.size() == 6 || s.size() == 8) {
            c = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
        }
    }
    return c;
}

TextAlign ReadAlign(const std::string& s) {
    if (s == "left") return TextAlign::Left;
    if (s == "right") return TextAlign::Right;
    return TextAlign::Center;
}

void AttachBehaviours(Node& node, const nlohmann::json& list) {
    for (auto& entry : list) {
        std::string className = entry.is_string() ? entry.get<std::string>() : entry.value("class", "");
        auto behaviour = BehaviourRegistry::Create(className);
        if (!behaviour) {
            throw std::runtime_error("node \"" + node.Name() + "\" names unknown behaviour \"" + className + "\"");
        }
        if (entry.is_object() && entry.contains("fields")) behaviour->Configure(entry["fields"]);
        node.AddBehaviour(std::move(behaviour));
    }
}

}  // namespace

const nlohmann::json& TemplateLoader::Load(const std::filesystem::path& resourceDir, const std::string& path) {
    auto file = resourceDir / (path + ".json");
    auto key = file.string();
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + key);
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error("malformed JSON in " + key);
    return Cache().emplace(key, std::move(parsed)).first->second;
}

NodePtr TemplateLoader::Build(const nlohmann::json& d) {
    auto node = Node::Create(d.value("name", "Node"));
    node->SetActive(d.value("active", true));
    if (d.contains("position")) node->position = ReadVec3(d["position"], 0);
    if (d.contains("scale")) {
        node->scale = ReadVec3(d["scale"], 1);
        if (!d["scale"].is_array() || d["scale"].size() < 3) node->scale.z = 1;
    }
    node->rotation = d.value("rotation", 0.f);
    if (d.contains("size")) node->size = {Num(d["size"], 0, 0), Num(d["size"], 1, 0)};
    if (d.contains("picture")) {
        auto& p = d["picture"];
        Picture pic;
        pic.sheet = p.value("sheet", "");
        pic.sprite = p.value("sprite", "");
        if (p.contains("color")) pic.color = ReadColor(p["color"]);
        if (p.contains("alpha")) pic.color.a = p["alpha"].get<float>();
        pic.fill = p.value("fill", false);
        node->picture = pic;
    }
    if (d.contains("text")) {
        auto& t = d["text"];
        TextLabel label;
        label.text = t.value("text", "");
        label.fontSize = t.value("size", 32.f);
        if (t.contains("color")) label.color = ReadColor(t["color"]);
        label.align = ReadAlign(t.value("align", "center"));
        label.wrap = t.value("wrap", true);
        node->text = label;
    }
    if (d.contains("hitArea")) {
        auto& h = d["hitArea"];
        if (h.is_object()) {
            HitArea area;
            if (h.contains("box")) {
                auto& b = h["box"];
                if (!b.is_array() || b.size() != 4) throw std::runtime_error("hitArea box needs [left, top, w, h]");
                area.hasBox = true;
                area.box = {Num(b, 0, 0), Num(b, 1, 0), Num(b, 2, 0), Num(b, 3, 0)};
            }
            node->hitArea = area;
        } else if (h.is_boolean() && h.get<bool>()) {
            node->hitArea = HitArea{};
        }
    }
    node->survivesSceneLoad = d.value("survive", false);
    node->sortOrder = d.value("sortOrder", 0);
    if (d.contains("button")) {
        auto button = std::make_unique<Button>();
        button->Configure(d["button"]);
        node->AddBehaviour(std::move(button));
        if (!node->hitArea) node->hitArea = HitArea{};
    }
    if (d.contains("behaviours")) AttachBehaviours(*node, d["behaviours"]);
    if (d.contains("children")) {
        for (auto& child : d["children"]) node->AddChild(Build(child));
    }
    return node;
}

void TemplateLoader::ClearCache() { Cache().clear(); }

}  // namespace platform
