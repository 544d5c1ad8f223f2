#include "platform/core/template_loader.h"

#include <algorithm>
#include <cctype>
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

bool IsHexDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Colours are [r, g, b(, a)] in 0..1 or "#rrggbb" / "#rrggbbaa"; anything else is a fault of the file.
Color ReadColor(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        bool sound = std::all_of(j.begin(), j.end(), [](const nlohmann::json& v) {
            return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
        });
        if (sound) return {Num(j, 0, 1), Num(j, 1, 1), Num(j, 2, 1), Num(j, 3, 1)};
    } else if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if ((s.size() == 6 || s.size() == 8) && IsHexDigits(s)) {
            auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
            return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
        }
    }
    throw std::runtime_error("bad colour " + j.dump());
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
            throw std::runtime_error("unknown behaviour \"" + className + "\"");
        }
        if (entry.is_object() && entry.contains("fields")) behaviour->Configure(entry["fields"]);
        node.AddBehaviour(std::move(behaviour));
    }
}

// Everything of one node but its children.
void ReadFields(Node& node, const nlohmann::json& d) {
    node.SetActive(d.value("active", true));
    if (d.contains("position")) node.position = ReadVec3(d["position"], 0);
    if (d.contains("scale")) {
        node.scale = ReadVec3(d["scale"], 1);
        if (!d["scale"].is_array() || d["scale"].size() < 3) node.scale.z = 1;
    }
    node.rotation = d.value("rotation", 0.f);
    if (d.contains("size")) node.size = {Num(d["size"], 0, 0), Num(d["size"], 1, 0)};
    if (d.contains("picture")) {
        auto& p = d["picture"];
        Picture pic;
        pic.sheet = p.value("sheet", "");
        pic.sprite = p.value("sprite", "");
        if (p.contains("color")) pic.color = ReadColor(p["color"]);
        if (p.contains("alpha")) pic.color.a = p["alpha"].get<float>();
        pic.fill = p.value("fill", false);
        node.picture = pic;
    }
    if (d.contains("text")) {
        auto& t = d["text"];
        TextLabel label;
        label.text = t.value("text", "");
        label.fontSize = t.value("size", 32.f);
        if (t.contains("color")) label.color = ReadColor(t["color"]);
        label.align = ReadAlign(t.value("align", "center"));
        label.wrap = t.value("wrap", true);
        node.text = label;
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
            node.hitArea = area;
        } else if (h.is_boolean() && h.get<bool>()) {
            node.hitArea = HitArea{};
        }
    }
    node.survivesSceneLoad = d.value("survive", false);
    node.sortOrder = d.value("sortOrder", 0);
    if (d.contains("button")) {
        auto button = std::make_unique<Button>();
        button->Configure(d["button"]);
        node.AddBehaviour(std::move(button));
        if (!node.hitArea) node.hitArea = HitArea{};
    }
    if (d.contains("behaviours")) AttachBehaviours(node, d["behaviours"]);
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
    if (!d.is_object()) throw std::runtime_error("a node is not an object: " + d.dump().substr(0, 60));
    auto node = Node::Create("Node");
    try {
        node->SetName(d.value("name", "Node"));
        ReadFields(*node, d);
    } catch (const std::exception& e) {
        throw std::runtime_error("node \"" + node->Name() + "\": " + e.what());
    }
    if (d.contains("children")) {
        if (!d["children"].is_array()) throw std::runtime_error("node \"" + node->Name() + "\": children are not a list");
        for (auto& child : d["children"]) node->AddChild(Build(child));
    }
    return node;
}

std::vector<NodePtr> TemplateLoader::BuildScene(const nlohmann::json& scene) {
    auto roots = scene.is_object() ? scene.find("roots") : scene.end();
    if (!scene.is_object() || roots == scene.end() || !roots->is_array()) throw std::runtime_error("no \"roots\" list");
    std::vector<NodePtr> built;
    for (auto& d : *roots) built.push_back(Build(d));
    return built;
}

void TemplateLoader::ClearCache() { Cache().clear(); }

}  // namespace platform
