#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"zindle: the football game's logic, played headless"};
  app.require_subcommand(1);
  auto* play = app.add_subcommand("play", "play the game headless");
  play->callback([] { std::cout << "zindle: nothing to play yet\n"; });
  CLI11_PARSE(app, argc, argv);
  return 0;
}
