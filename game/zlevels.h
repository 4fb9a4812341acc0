// zlevels.h: the six levels ZLEVEL01 to ZLEVEL06, each a ZLEVEL with its
// floor, inner walls, stones, bonuses or chests and aliens. Levels 1 to 5
// hand over to the next with score and lives; level 6 returns to the start
// menu. Level 6's one alien is steered by the arrows together with the dragon.
#pragma once

#include "game/zlevel.h"

class ZLEVEL01 : public ZLEVEL {
public:
    ZLEVEL01() { lives_ = 4; }

protected:
    void create_moving_stones() override {}
    void create_dragon() override { create_standard_dragon(); }
    void create_exit() override { create_standard_exit(); }
    std::shared_ptr<GX_BITMAP> create_background() override { return load_picture("./pics/floor1.jpg"); }
    void create_interior_walls() override {}
    void create_bonus() override;
    void create_aliens() override;
    void move_aliens() override { patrol_aliens(); }
    void go_to_next_level() override;
};

class ZLEVEL02 : public ZLEVEL {
protected:
    void create_moving_stones() override {}
    void create_dragon() override { create_standard_dragon(); }
    void create_exit() override { create_standard_exit(); }
    std::shared_ptr<GX_BITMAP> create_background() override { return load_picture("./pics/floor2.jpg"); }
    void create_interior_walls() override;
    void create_bonus() override;
    void create_aliens() override;
    void move_aliens() override { patrol_aliens(); }
    void go_to_next_level() override;
};

class ZLEVEL03 : public ZLEVEL {
protected:
    void create_moving_stones() override;
    void create_dragon() override { create_standard_dragon(); }
    void create_exit() override { create_standard_exit(); }
    std::shared_ptr<GX_BITMAP> create_background() override { return load_picture("./pics/floor1.jpg"); }
    void create_interior_walls() override;
    void create_bonus() override;
    void create_aliens() override;
    void move_aliens() override { patrol_aliens(); }
    void go_to_next_level() override;
};

class ZLEVEL04 : public ZLEVEL {
protected:
    void create_moving_stones() override;
    void create_dragon() override { create_standard_dragon(); }
    void create_exit() override { create_standard_exit(); }
    std::shared_ptr<GX_BITMAP> create_background() override { return load_picture("./pics/floor1.jpg"); }
    void create_interior_walls() override;
    void create_bonus() override;
    void create_aliens() override;
    void move_aliens() override { patrol_aliens(); }
    void go_to_next_level() override;
};

class ZLEVEL05 : public ZLEVEL {
protected:
    void create_moving_stones() override;
    void create_dragon() override { create_standard_dragon(); }
    void create_exit() override { create_standard_exit(); }
    std::shared_ptr<GX_BITMAP> create_background() override { return load_picture("./pics/floor1.jpg"); }
    void create_interior_walls() override {}
    void create_bonus() override;
    void create_aliens() override;
    void move_aliens() override { patrol_aliens(); }
    void go_to_next_level() override;
};

class ZLEVEL06 : public ZLEVEL {
public:
    // The steered alien (also the one member of aliens()); it stays alive and
    // steered after it has been killed and left the list.
    const std::shared_ptr<ALIEN>& alien() const { return alien_; }

protected:
    void create_moving_stones() override {}
    void create_dragon() override { create_standard_dragon(); }
    void create_exit() override { create_standard_exit(); }
    std::shared_ptr<GX_BITMAP> create_background() override { return load_picture("./pics/floor1.jpg"); }
    void create_interior_walls() override;
    void create_bonus() override {}
    void create_aliens() override;
    void move_aliens() override;
    void go_to_next_level() override;

private:
    std::shared_ptr<ALIEN> alien_;
};
