#include "frontend/gameplay.h"

// Only the class-wide selection for now; the garage's fields and operations join this class
// when the garage screen is built.
PF_REGISTER(gameplay) {
  c.static_field("count", &gameplay::count)
      .static_field("HelmetNumber", &gameplay::HelmetNumber)
      .static_field("HorseHelmatNumber", &gameplay::HorseHelmatNumber);
}
