# The swarm load of BM_PhysicsStep501 in Godot 3's physics, as a peer baseline: 501 spheres
# (radius 0.25) in a ball of radius 1, position Y locked, no gravity, on a layer that does not
# collide with itself, sweeping back and forth through 50 trigger areas above a static floor.
# Run with --fixed-fps 50 so that every frame is one physics step; prints the median time of a
# frame over blocks of steps after a warm-up.
extends SceneTree

var MINIONS = 501
const GATES = 50
const STEPS_PER_SWEEP = 500
const WARM_UP = 60
const BLOCK = 200
const BLOCKS = 5

var bodies = []
var step = 0
var stamps = []

func _layer(i):
	return 1 << i

func _init():
	if OS.has_environment("SWARM_MINIONS"):
		MINIONS = int(OS.get_environment("SWARM_MINIONS"))
	var root_node = Spatial.new()
	get_root().add_child(root_node)
	var floor_body = StaticBody.new()
	var floor_shape = CollisionShape.new()
	floor_shape.shape = BoxShape.new()
	floor_shape.shape.extents = Vector3(10, 0.5, 60)
	floor_body.add_child(floor_shape)
	floor_body.translation = Vector3(0, -0.5, 25)
	floor_body.collision_layer = _layer(14)
	floor_body.collision_mask = _layer(19)
	root_node.add_child(floor_body)
	for i in range(GATES):
		var gate = Area.new()
		var gate_shape = CollisionShape.new()
		gate_shape.shape = BoxShape.new()
		gate_shape.shape.extents = Vector3(3, 2, 0.25)
		gate.add_child(gate_shape)
		gate.translation = Vector3(0, 2, 2.0 + i)
		gate.collision_layer = _layer(15)
		gate.collision_mask = _layer(19)
		root_node.add_child(gate)
	var rng = RandomNumberGenerator.new()
	rng.seed = 7
	var sphere = SphereShape.new()
	sphere.radius = 0.25
	while bodies.size() < MINIONS:
		var p = Vector3(rng.randf_range(-1, 1), rng.randf_range(-1, 1), rng.randf_range(-1, 1))
		if p.length_squared() > 1:
			continue
		var body = RigidBody.new()
		var shape = CollisionShape.new()
		shape.shape = sphere
		body.add_child(shape)
		body.translation = Vector3(p.x, 1.5 + p.y, p.z - 1.0)
		body.gravity_scale = 0
		body.axis_lock_linear_y = true
		body.can_sleep = false
		body.collision_layer = _layer(19)
		body.collision_mask = _layer(14) | _layer(15)
		body.linear_velocity = Vector3(0.1 * rng.randf_range(-1, 1), 0, 5.0 + 0.1 * rng.randf_range(-1, 1))
		root_node.add_child(body)
		bodies.append(body)

func _iteration(_delta):
	step += 1
	if step % STEPS_PER_SWEEP == 0:
		for b in bodies:
			b.linear_velocity = -b.linear_velocity
	if step > WARM_UP:
		stamps.append(OS.get_ticks_usec())
	if stamps.size() > BLOCK * BLOCKS:
		var medians = []
		for k in range(BLOCKS):
			medians.append(float(stamps[(k + 1) * BLOCK] - stamps[k * BLOCK]) / BLOCK)
		medians.sort()
		print("godot3 %s swarm step: %.3f ms median of %d blocks of %d steps" % [
			ProjectSettings.get_setting("physics/3d/physics_engine"), medians[BLOCKS / 2] / 1000.0, BLOCKS, BLOCK])
		quit()
	return false
