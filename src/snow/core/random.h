// The program's two random functions. They draw from the C runtime's rand(), which is never
// seeded, so every run draws the same sequence. The motion code takes the source as an
// argument so that tests can feed it exact values.
#pragma once

namespace snow {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A value as rand() gives it: 0 to RAND_MAX.
  virtual int Next() = 0;
};

// The C runtime's rand().
class CRuntimeRandom final : public RandomSource {
 public:
  int Next() override;
};

// (rand() mod 1000) * 0.001: 0.000 to 0.999, never 1.0.
double RandomFraction(RandomSource& source);
// rand() mod n; 0 when n is 0.
int RandomBelow(RandomSource& source, int n);

// The same over rand().
double RandomFraction();
int RandomBelow(int n);

}  // namespace snow
