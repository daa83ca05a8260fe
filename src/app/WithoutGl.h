#pragma once
// While it lives, GDK is told not to load the GL driver when it opens the display (GDK_GL=disable):
// the viewer draws through cairo alone, and loading and probing the driver was most of the
// toolkit's start. Only for the opening: a user's own GDK_GL is left as it is, and the programs
// this one starts later find the environment as it was.
namespace app {

class WithoutGl {
public:
    WithoutGl();
    ~WithoutGl();
    WithoutGl(const WithoutGl&) = delete;
    WithoutGl& operator=(const WithoutGl&) = delete;

private:
    bool m_set = false;
};

}  // namespace app
