#pragma once
// The base of every screen, popup, room and close-up view: its set-up runs one frame after each
// activation, and scene changes go through the fade.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"

namespace sixrooms::frame {

class LayoutController : public platform::Behaviour {
public:
    std::string ClassName() const override { return "LayoutController"; }
    void OnEnable() override;

    // Fades to black, loads the scene while black, fades back. Returns at once.
    static void ChangeScene(const std::string& sceneName);
    // The layout's set-up; the base waits one frame.
    virtual platform::Sequence OnActiveLayout();

    // The node at the child path below this layout's node, or null.
    platform::Node* Find(const std::string& target) const;
    platform::Node* FindTransform(const std::string& target) const { return Find(target); }
    // Switch the node at the child path on or off (the path must exist; a wrong one is logged).
    void Show(const std::string& target) const;
    void Hide(const std::string& target) const;

    // Layouts whose set-up has been scheduled or is running now (the script's settle waits for none).
    static int PendingSetups();

private:
    platform::Sequence OneFrameWaiter();
    platform::Sequence RunSetup();
};

}  // namespace sixrooms::frame
